#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/StatValue.h"
#include "game/defs/TroopClothSets.h"

// The description, price, effect and stats of one costume set.
class GodEquipmentItemByType {
public:
    HELLAS_RECORD(GodEquipmentItemByType)
    static void Reflect(engine::TypeBuilder<GodEquipmentItemByType>& t);

    TroopClothSets equipment = TroopClothSets::None;
    std::string description;
    std::string fullEquipedDescription;
    std::int32_t price = 0;
    std::string vfxEquips;  // effect template name
    // None in an entry made in code: such an entry reads 0 for every key without a message.
    std::optional<std::vector<StatValue>> stats;

    const std::optional<std::vector<StatValue>>& Stats() const { return stats; }
    void SetStats(std::optional<std::vector<StatValue>> value) { stats = std::move(value); }

    // The value of the first stat named `key`; a percent comes back as a fraction when asked.
    float GetStat(const std::string& key, bool logWarning, bool calculatePercent) const;
};

// "GodEquipmentData": one entry per costume set.
class GodEquipmentScriptableObject {
public:
    HELLAS_RECORD(GodEquipmentScriptableObject)
    static void Reflect(engine::TypeBuilder<GodEquipmentScriptableObject>& t);

    std::vector<GodEquipmentItemByType> equipmentSets;

    // The first entry of the set, or an empty one.
    GodEquipmentItemByType GetItem(TroopClothSets artifactType) const;
};
