/*
 * Numbers the costume sets and names them through the shared enumeration templates.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/defs/EnumNames.h"

// Costume sets; stored in the saved record. Sets 6 to 10 have troop templates of their own.
enum class TroopClothSets : std::int32_t {
    // Zero is the plain look, so a costume field left at 0 means no costume is worn.
    None = 0,
    Demeter = 1,
    Achlys = 2,
    Chronos = 3,
    Ares = 4,
    Hades = 5,
    // Troop templates for the sets from here on carry the set name as a prefix, such as
    // China_Hunter in AllTroopName.
    China = 6,
    Germany = 7,
    Spain = 8,
    Roman = 9,
    JoanofArc = 10,
};

inline constexpr EnumName<TroopClothSets> TroopClothSetsNames[] = {
    {TroopClothSets::None, "None"}, {TroopClothSets::Demeter, "Demeter"}, {TroopClothSets::Achlys, "Achlys"},
    {TroopClothSets::Chronos, "Chronos"}, {TroopClothSets::Ares, "Ares"}, {TroopClothSets::Hades, "Hades"},
    {TroopClothSets::China, "China"}, {TroopClothSets::Germany, "Germany"}, {TroopClothSets::Spain, "Spain"},
    {TroopClothSets::Roman, "Roman"}, {TroopClothSets::JoanofArc, "JoanofArc"},
};
static_assert(IsNameTable(TroopClothSetsNames));
constexpr std::span<const EnumName<TroopClothSets>> NameTable(TroopClothSets) { return TroopClothSetsNames; }

