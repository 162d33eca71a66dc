#pragma once
#include <cstdint>

// What a daily mission pays; stored as its number in scenes.
enum class RewardType : std::int32_t { COIN = 0, EXP = 1, STAR = 2 };
