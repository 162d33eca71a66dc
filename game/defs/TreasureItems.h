#pragma once
#include <cstdint>
#include <string>

#include "game/defs/EnumNames.h"

// What a treasure chest can hold: coins, the 30 costume pieces of the first five sets (by set,
// then troop kind) and the nine magic books. Stored in the chest configuration.
enum class TreasureItems : std::int32_t {
    Coins = 0,
    ArtifactDemeterHunter = 1,
    ArtifactDemeterSwordman = 2,
    ArtifactDemeterBowman = 3,
    ArtifactDemeterHoplite = 4,
    ArtifactDemeterPriest = 5,
    ArtifactDemeterCyclops = 6,
    ArtifactAchlysHunter = 7,
    ArtifactAchlysSwordman = 8,
    ArtifactAchlysBowman = 9,
    ArtifactAchlysHoplite = 10,
    ArtifactAchlysPriest = 11,
    ArtifactAchlysCyclops = 12,
    ArtifactChronosHunter = 13,
    ArtifactChronosSwordman = 14,
    ArtifactChronosBowman = 15,
    ArtifactChronosHoplite = 16,
    ArtifactChronosPriest = 17,
    ArtifactChronosCyclops = 18,
    ArtifactAresHunter = 19,
    ArtifactAresSwordman = 20,
    ArtifactAresBowman = 21,
    ArtifactAresHoplite = 22,
    ArtifactAresPriest = 23,
    ArtifactAresCyclops = 24,
    ArtifactHadesHunter = 25,
    ArtifactHadesSwordman = 26,
    ArtifactHadesBowman = 27,
    ArtifactHadesHoplite = 28,
    ArtifactHadesPriest = 29,
    ArtifactHadesCyclops = 30,
    DeerhornsArtemis = 31,
    TheseussCourage = 32,
    ArrowOfPhiloctetes = 33,
    BestowOfAthena = 34,
    SpellOfHera = 35,
    HermesSummon = 36,
    AchillesSummon = 37,
    BattlecryOfHephaestus = 38,
    TheAuraOfZeus = 39,
};

inline constexpr std::int32_t TreasureItemsCount = 40;

// The member name, or the number for a value that has no member.
inline std::string ToString(TreasureItems v) {
    static const char* const names[] = {
        "Coins", "ArtifactDemeterHunter", "ArtifactDemeterSwordman", "ArtifactDemeterBowman",
        "ArtifactDemeterHoplite", "ArtifactDemeterPriest", "ArtifactDemeterCyclops", "ArtifactAchlysHunter",
        "ArtifactAchlysSwordman", "ArtifactAchlysBowman", "ArtifactAchlysHoplite", "ArtifactAchlysPriest",
        "ArtifactAchlysCyclops", "ArtifactChronosHunter", "ArtifactChronosSwordman", "ArtifactChronosBowman",
        "ArtifactChronosHoplite", "ArtifactChronosPriest", "ArtifactChronosCyclops", "ArtifactAresHunter",
        "ArtifactAresSwordman", "ArtifactAresBowman", "ArtifactAresHoplite", "ArtifactAresPriest",
        "ArtifactAresCyclops", "ArtifactHadesHunter", "ArtifactHadesSwordman", "ArtifactHadesBowman",
        "ArtifactHadesHoplite", "ArtifactHadesPriest", "ArtifactHadesCyclops", "DeerhornsArtemis",
        "TheseussCourage", "ArrowOfPhiloctetes", "BestowOfAthena", "SpellOfHera", "HermesSummon",
        "AchillesSummon", "BattlecryOfHephaestus", "TheAuraOfZeus",
    };
    static_assert(sizeof(names) / sizeof(names[0]) == TreasureItemsCount);
    return NameOrNumber(names, static_cast<std::int32_t>(v));
}
