/*
 * Defines the three game modes and the name table through which the shared enumeration templates
 * print, parse and list them.
 */
#pragma once
#include <cstdint>

#include "game/defs/EnumNames.h"

enum class GameModeType : std::int32_t { Campaign = 0, Olympus = 1, Hell = 2 };

inline constexpr EnumName<GameModeType> GameModeTypeNames[] = {
    {GameModeType::Campaign, "Campaign"}, {GameModeType::Olympus, "Olympus"}, {GameModeType::Hell, "Hell"},
};
static_assert(IsNameTable(GameModeTypeNames));
constexpr std::span<const EnumName<GameModeType>> NameTable(GameModeType) { return GameModeTypeNames; }

