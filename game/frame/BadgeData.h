#pragma once
#include <cstdint>

enum class BadgeType : std::int32_t { None = 0, SevenDayReward = 1, Achievement = 2, EventQuest = 3 };

// The parameter of the badge event.
struct BadgeData {
    BadgeType Type = BadgeType::None;
    std::int32_t Number = 0;
};
