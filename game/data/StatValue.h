#pragma once
#include <string>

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
};
