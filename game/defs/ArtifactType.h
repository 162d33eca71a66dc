/*
 * Numbers the costume pieces and turns a piece back into its name. Each number packs a costume set
 * and a troop kind, so a piece can be worked out from the two, or split again by dividing by 6 and
 * taking the remainder. The names sit in a plain array in the same order as the enumeration, so
 * the members, the count and the array have to change together.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/defs/EnumNames.h"

// The costume pieces, one per set and troop kind: 6 x block + (troop kind - 1), the blocks in
// set order with "Default" (the plain look, set None) between Hades and China. Stored in saves,
// chests and gift codes.
enum class ArtifactType : std::int32_t {
    // Lies below the first block, so no pairing of set and troop kind can produce it.
    None = -1,
    DemeterHunter = 0,
    DemeterSwordman = 1,
    DemeterBowman = 2,
    DemeterHoplite = 3,
    DemeterPriest = 4,
    DemeterCyclops = 5,
    AchlysHunter = 6,
    AchlysSwordman = 7,
    AchlysBowman = 8,
    AchlysHoplite = 9,
    AchlysPriest = 10,
    AchlysCyclops = 11,
    ChronosHunter = 12,
    ChronosSwordman = 13,
    ChronosBowman = 14,
    ChronosHoplite = 15,
    ChronosPriest = 16,
    ChronosCyclops = 17,
    AresHunter = 18,
    AresSwordman = 19,
    AresBowman = 20,
    AresHoplite = 21,
    AresPriest = 22,
    AresCyclops = 23,
    HadesHunter = 24,
    HadesSwordman = 25,
    HadesBowman = 26,
    HadesHoplite = 27,
    HadesPriest = 28,
    HadesCyclops = 29,
    // The plain look takes block 5, so the block is not simply the set number. Sets 1 to 5 use
    // block set - 1 and sets 6 to 10 use their own number: Hades (5) starts at 6 x 4 = 24, China
    // (6) at 6 x 6 = 36.
    DefaultHunter = 30,
    DefaultSwordman = 31,
    DefaultBowman = 32,
    DefaultHoplite = 33,
    DefaultPriest = 34,
    DefaultCyclops = 35,
    ChinaHunter = 36,
    ChinaSwordman = 37,
    ChinaBowman = 38,
    ChinaHoplite = 39,
    ChinaPriest = 40,
    ChinaCyclops = 41,
    GermanyHunter = 42,
    GermanySwordman = 43,
    GermanyBowman = 44,
    GermanyHoplite = 45,
    GermanyPriest = 46,
    GermanyCyclops = 47,
    SpainHunter = 48,
    SpainSwordman = 49,
    SpainBowman = 50,
    SpainHoplite = 51,
    SpainPriest = 52,
    SpainCyclops = 53,
    RomanHunter = 54,
    RomanSwordman = 55,
    RomanBowman = 56,
    RomanHoplite = 57,
    RomanPriest = 58,
    RomanCyclops = 59,
    JoanofArcHunter = 60,
    JoanofArcSwordman = 61,
    JoanofArcBowman = 62,
    JoanofArcHoplite = 63,
    JoanofArcPriest = 64,
    JoanofArcCyclops = 65,
};

// Eleven blocks of six pieces; None is not counted.
inline constexpr std::int32_t ArtifactTypeCount = 66;

// The member name, or the number for a value that has no member.
inline std::string ToString(ArtifactType v) {
    static const char* const names[] = {
        "DemeterHunter", "DemeterSwordman", "DemeterBowman", "DemeterHoplite", "DemeterPriest", "DemeterCyclops",
        "AchlysHunter", "AchlysSwordman", "AchlysBowman", "AchlysHoplite", "AchlysPriest", "AchlysCyclops",
        "ChronosHunter", "ChronosSwordman", "ChronosBowman", "ChronosHoplite", "ChronosPriest", "ChronosCyclops",
        "AresHunter", "AresSwordman", "AresBowman", "AresHoplite", "AresPriest", "AresCyclops",
        "HadesHunter", "HadesSwordman", "HadesBowman", "HadesHoplite", "HadesPriest", "HadesCyclops",
        "DefaultHunter", "DefaultSwordman", "DefaultBowman", "DefaultHoplite", "DefaultPriest", "DefaultCyclops",
        "ChinaHunter", "ChinaSwordman", "ChinaBowman", "ChinaHoplite", "ChinaPriest", "ChinaCyclops",
        "GermanyHunter", "GermanySwordman", "GermanyBowman", "GermanyHoplite", "GermanyPriest", "GermanyCyclops",
        "SpainHunter", "SpainSwordman", "SpainBowman", "SpainHoplite", "SpainPriest", "SpainCyclops",
        "RomanHunter", "RomanSwordman", "RomanBowman", "RomanHoplite", "RomanPriest", "RomanCyclops",
        "JoanofArcHunter", "JoanofArcSwordman", "JoanofArcBowman", "JoanofArcHoplite", "JoanofArcPriest", "JoanofArcCyclops",
    };
    // Checks only how many names there are. Two swapped entries would still compile and give the
    // wrong names.
    static_assert(sizeof(names) / sizeof(names[0]) == ArtifactTypeCount);
    // None is -1 and has no entry in the array, so it is answered before the number is used.
    if (v == ArtifactType::None) return "None";
    return NameOrNumber(names, static_cast<std::int32_t>(v));
}
