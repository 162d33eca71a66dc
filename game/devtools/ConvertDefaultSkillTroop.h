#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"

// Copies the per-level skill tables of each default troop template to the converted templates of
// the same unit type (the costume and chapter variants), ability by ability in component order.
// It works on the templates' files as they stand, so what it does not copy stays byte for byte.
class ConvertDefaultSkillTroop {
public:
    // A troop template's file: its name (for messages) and its JSON.
    struct TroopTemplate {
        std::string name;
        engine::Json doc;
    };

    std::vector<TroopTemplate> defaultTroops;
    std::vector<TroopTemplate> convertTroops;

    // Every target must carry at least its default's abilities, of the same kinds at the same
    // indices; otherwise nothing is copied and `error` says where. The tables go over as copies.
    // `changed` lists the indices of the converted templates that took something.
    bool ConvertSkillData(std::string& error, std::vector<std::size_t>* changed = nullptr);

    // The member holding the per-level table of a skill kind; empty for a kind without one.
    static std::string TableOf(const std::string& kind);
};
