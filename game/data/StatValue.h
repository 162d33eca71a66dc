#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"

// A keyed number of a configuration record; percents are stored as 0-100 with the flag set.
class StatValue {
public:
    HELLAS_RECORD(StatValue)
    static void Reflect(engine::TypeBuilder<StatValue>& t) {
        t.Field("key", &StatValue::key).Field("value", &StatValue::value).Field("isPercent", &StatValue::isPercent);
    }

    std::string key;
    float value = 0.0f;
    bool isPercent = false;

    StatValue() = default;
    StatValue(std::string key_, float value_, bool isPercent_) : key(std::move(key_)), value(value_), isPercent(isPercent_) {}

    const std::string& Key() const { return key; }
    float Value() const { return value; }
    bool IsPercent() const { return isPercent; }

    // The value of the first stat under `key` in an item's list (0 when the list or the stat is
    // absent), a percent as a fraction when `calculatePercent`. With `logWarning`, a stat absent
    // or 0 logs an error tagged `tag` ("[MagicBook]").
    static float Find(const std::optional<std::vector<StatValue>>& stats, const std::string& key, bool logWarning,
                      bool calculatePercent, const char* tag);
};
