/*
 * Numbers the possible contents of a treasure chest in one flat range, with a name table for the
 * shared enumeration templates. The range has three parts: coins at 0, costume pieces from 1 to 30
 * and magic books from 31 to 39. A value is told apart by the part it falls in, and subtracting
 * that part's offset gives the number in ArtifactType or MagicBookItems.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/defs/EnumNames.h"

// What a treasure chest can hold: coins, the 30 costume pieces of the first five sets (by set,
// then troop kind) and the nine magic books. Stored in the chest configuration.
enum class TreasureItems : std::int32_t {
    Coins = 0,
    // A piece is its ArtifactType number plus 1, or 6 x (set - 1) + troop kind. Chronos (3) with
    // Hoplite (4) gives 12 + 4 = 16, and ArtifactType has ChronosHoplite at 15. This holds up to
    // 30 only; the sets after Hades have no members here.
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
    // Subtracting 31 gives the book's number in MagicBookItems: TheAuraOfZeus is 39 - 31 = 8. A
    // new costume piece put in before this line would shift every book and change the meaning of
    // stored chests.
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

// The costume names keep their "Artifact" prefix, so this table says "ArtifactDemeterHunter" where
// the ArtifactType text is "DemeterHunter". The two texts cannot stand in for each other.
inline constexpr EnumName<TreasureItems> TreasureItemsNames[] = {
    {TreasureItems::Coins, "Coins"}, {TreasureItems::ArtifactDemeterHunter, "ArtifactDemeterHunter"},
    {TreasureItems::ArtifactDemeterSwordman, "ArtifactDemeterSwordman"},
    {TreasureItems::ArtifactDemeterBowman, "ArtifactDemeterBowman"},
    {TreasureItems::ArtifactDemeterHoplite, "ArtifactDemeterHoplite"},
    {TreasureItems::ArtifactDemeterPriest, "ArtifactDemeterPriest"},
    {TreasureItems::ArtifactDemeterCyclops, "ArtifactDemeterCyclops"},
    {TreasureItems::ArtifactAchlysHunter, "ArtifactAchlysHunter"},
    {TreasureItems::ArtifactAchlysSwordman, "ArtifactAchlysSwordman"},
    {TreasureItems::ArtifactAchlysBowman, "ArtifactAchlysBowman"},
    {TreasureItems::ArtifactAchlysHoplite, "ArtifactAchlysHoplite"},
    {TreasureItems::ArtifactAchlysPriest, "ArtifactAchlysPriest"},
    {TreasureItems::ArtifactAchlysCyclops, "ArtifactAchlysCyclops"},
    {TreasureItems::ArtifactChronosHunter, "ArtifactChronosHunter"},
    {TreasureItems::ArtifactChronosSwordman, "ArtifactChronosSwordman"},
    {TreasureItems::ArtifactChronosBowman, "ArtifactChronosBowman"},
    {TreasureItems::ArtifactChronosHoplite, "ArtifactChronosHoplite"},
    {TreasureItems::ArtifactChronosPriest, "ArtifactChronosPriest"},
    {TreasureItems::ArtifactChronosCyclops, "ArtifactChronosCyclops"},
    {TreasureItems::ArtifactAresHunter, "ArtifactAresHunter"},
    {TreasureItems::ArtifactAresSwordman, "ArtifactAresSwordman"},
    {TreasureItems::ArtifactAresBowman, "ArtifactAresBowman"},
    {TreasureItems::ArtifactAresHoplite, "ArtifactAresHoplite"},
    {TreasureItems::ArtifactAresPriest, "ArtifactAresPriest"},
    {TreasureItems::ArtifactAresCyclops, "ArtifactAresCyclops"},
    {TreasureItems::ArtifactHadesHunter, "ArtifactHadesHunter"},
    {TreasureItems::ArtifactHadesSwordman, "ArtifactHadesSwordman"},
    {TreasureItems::ArtifactHadesBowman, "ArtifactHadesBowman"},
    {TreasureItems::ArtifactHadesHoplite, "ArtifactHadesHoplite"},
    {TreasureItems::ArtifactHadesPriest, "ArtifactHadesPriest"},
    {TreasureItems::ArtifactHadesCyclops, "ArtifactHadesCyclops"},
    {TreasureItems::DeerhornsArtemis, "DeerhornsArtemis"}, {TreasureItems::TheseussCourage, "TheseussCourage"},
    {TreasureItems::ArrowOfPhiloctetes, "ArrowOfPhiloctetes"}, {TreasureItems::BestowOfAthena, "BestowOfAthena"},
    {TreasureItems::SpellOfHera, "SpellOfHera"}, {TreasureItems::HermesSummon, "HermesSummon"},
    {TreasureItems::AchillesSummon, "AchillesSummon"},
    {TreasureItems::BattlecryOfHephaestus, "BattlecryOfHephaestus"}, {TreasureItems::TheAuraOfZeus, "TheAuraOfZeus"},
};
// Fails the build if a row is out of number order, or if a name is empty or repeated.
static_assert(IsNameTable(TreasureItemsNames));
// The argument's value is ignored; its type alone picks this overload.
constexpr std::span<const EnumName<TreasureItems>> NameTable(TreasureItems) { return TreasureItemsNames; }

// Members from 0 on.
inline constexpr std::int32_t TreasureItemsCount = 40;
// One coin entry, 30 pieces and 9 books make 40. A row added without raising the count stops the
// build, but a member added only to the enumeration passes and would print as its number.
static_assert(std::size(TreasureItemsNames) == TreasureItemsCount);
