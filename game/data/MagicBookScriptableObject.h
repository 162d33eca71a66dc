#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/defs/MagicBookType.h"
#include "game/data/StatValue.h"

// The configuration of one magic book or full-costume power.
class MagicBookItem {
public:
    HELLAS_RECORD(MagicBookItem)
    static void Reflect(engine::TypeBuilder<MagicBookItem>& t);

    std::string name;         // localization term
    std::string description;  // localization term
    std::int32_t price = 0;
    std::string icon;  // sprite resource path
    ::MagicBookType MagicBookType = ::MagicBookType::DeerhornsArtemis;
    float firstCooldown = 0.0f;
    float cooldown = 0.0f;
    // None in the empty record of a missing book: it reads 0 for every key without a message.
    std::optional<std::vector<StatValue>> stats;

    const std::optional<std::vector<StatValue>>& Stats() const { return stats; }
    float Cooldown() const { return cooldown; }
    float FirstCooldown() const { return firstCooldown; }

    // The value of the first stat named `key`; a percent comes back as a fraction when asked.
    float GetStat(const std::string& key, bool logWarning = true, bool calculatePercent = true) const;
};

// "MagicBookData": one entry per book and per full-costume power.
class MagicBookScriptableObject {
public:
    HELLAS_RECORD(MagicBookScriptableObject)
    static void Reflect(engine::TypeBuilder<MagicBookScriptableObject>& t);

    std::vector<MagicBookItem> bookItems;

    // The first entry of that book, or an empty record.
    MagicBookItem GetItem(::MagicBookType type) const;
};
