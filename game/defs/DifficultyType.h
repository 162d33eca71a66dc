/*
 * Defines the three difficulties and a NONE marker at -1, with the name table that lets the shared
 * enumeration templates print and parse them.
 */
#pragma once
#include <cstdint>

#include "game/defs/EnumNames.h"

// Stored and sent as numbers.
enum class DifficultyType : std::int32_t { NONE = -1, EASY = 0, NORMAL = 1, HARD = 2 };

inline constexpr EnumName<DifficultyType> DifficultyTypeNames[] = {
    {DifficultyType::NONE, "NONE"}, {DifficultyType::EASY, "EASY"}, {DifficultyType::NORMAL, "NORMAL"},
    {DifficultyType::HARD, "HARD"},
};
static_assert(IsNameTable(DifficultyTypeNames));
constexpr std::span<const EnumName<DifficultyType>> NameTable(DifficultyType) { return DifficultyTypeNames; }

