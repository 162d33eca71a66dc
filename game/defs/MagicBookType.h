/*
 * Numbers the magic books and the full-costume powers in one enumeration with a name table, and
 * repeats the books alone in a second one. The two agree on 0 to 8, so a book keeps its number
 * when cast from one to the other.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/defs/EnumNames.h"

// The nine battle books (0-8) and the full-costume powers (9-18); stored in assets and saves.
enum class MagicBookType : std::int32_t {
    None = -1,
    DeerhornsArtemis = 0,
    TheseussCourage = 1,
    ArrowOfPhiloctetes = 2,
    BestowOfAthena = 3,
    SpellOfHera = 4,
    HermesSummon = 5,
    AchillesSummon = 6,
    BattlecryOfHephaestus = 7,
    TheAuraOfZeus = 8,
    // From here the number is the costume set's number plus 8: Demeter (1) gives 9 and JoanofArc
    // (10) gives 18.
    FullDemeter = 9,
    FullAchlys = 10,
    FullChronos = 11,
    FullAres = 12,
    FullHades = 13,
    FullChina = 14,
    FullGermany = 15,
    FullSpain = 16,
    FullRoman = 17,
    FullJoanofArc = 18,
};

// The table starts at -1, so NameOf subtracts that first value to find a row: DeerhornsArtemis (0)
// is in row 1.
inline constexpr EnumName<MagicBookType> MagicBookTypeNames[] = {
    {MagicBookType::None, "None"}, {MagicBookType::DeerhornsArtemis, "DeerhornsArtemis"},
    {MagicBookType::TheseussCourage, "TheseussCourage"}, {MagicBookType::ArrowOfPhiloctetes, "ArrowOfPhiloctetes"},
    {MagicBookType::BestowOfAthena, "BestowOfAthena"}, {MagicBookType::SpellOfHera, "SpellOfHera"},
    {MagicBookType::HermesSummon, "HermesSummon"}, {MagicBookType::AchillesSummon, "AchillesSummon"},
    {MagicBookType::BattlecryOfHephaestus, "BattlecryOfHephaestus"}, {MagicBookType::TheAuraOfZeus, "TheAuraOfZeus"},
    {MagicBookType::FullDemeter, "FullDemeter"}, {MagicBookType::FullAchlys, "FullAchlys"},
    {MagicBookType::FullChronos, "FullChronos"}, {MagicBookType::FullAres, "FullAres"},
    {MagicBookType::FullHades, "FullHades"}, {MagicBookType::FullChina, "FullChina"},
    {MagicBookType::FullGermany, "FullGermany"}, {MagicBookType::FullSpain, "FullSpain"},
    {MagicBookType::FullRoman, "FullRoman"}, {MagicBookType::FullJoanofArc, "FullJoanofArc"},
};
static_assert(IsNameTable(MagicBookTypeNames));
constexpr std::span<const EnumName<MagicBookType>> NameTable(MagicBookType) { return MagicBookTypeNames; }

// The books alone: the index of a popup button, of the saved stock and of `UseMagicBook`.
enum class MagicBookItems : std::int32_t {
    // There is no None here: 0 is a real book, so "no book" cannot be told from a zero value.
    DeerhornsArtemis = 0,
    TheseussCourage = 1,
    ArrowOfPhiloctetes = 2,
    BestowOfAthena = 3,
    SpellOfHera = 4,
    HermesSummon = 5,
    AchillesSummon = 6,
    BattlecryOfHephaestus = 7,
    TheAuraOfZeus = 8,
};

