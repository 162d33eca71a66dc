#pragma once
#include <cstdint>
#include <string>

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

// The books alone: the index of a popup button, of the saved stock and of `UseMagicBook`.
enum class MagicBookItems : std::int32_t {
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

// The member name, or the number for a value that has no member.
inline std::string ToString(MagicBookType v) {
    switch (v) {
    case MagicBookType::None: return "None";
    case MagicBookType::DeerhornsArtemis: return "DeerhornsArtemis";
    case MagicBookType::TheseussCourage: return "TheseussCourage";
    case MagicBookType::ArrowOfPhiloctetes: return "ArrowOfPhiloctetes";
    case MagicBookType::BestowOfAthena: return "BestowOfAthena";
    case MagicBookType::SpellOfHera: return "SpellOfHera";
    case MagicBookType::HermesSummon: return "HermesSummon";
    case MagicBookType::AchillesSummon: return "AchillesSummon";
    case MagicBookType::BattlecryOfHephaestus: return "BattlecryOfHephaestus";
    case MagicBookType::TheAuraOfZeus: return "TheAuraOfZeus";
    case MagicBookType::FullDemeter: return "FullDemeter";
    case MagicBookType::FullAchlys: return "FullAchlys";
    case MagicBookType::FullChronos: return "FullChronos";
    case MagicBookType::FullAres: return "FullAres";
    case MagicBookType::FullHades: return "FullHades";
    case MagicBookType::FullChina: return "FullChina";
    case MagicBookType::FullGermany: return "FullGermany";
    case MagicBookType::FullSpain: return "FullSpain";
    case MagicBookType::FullRoman: return "FullRoman";
    case MagicBookType::FullJoanofArc: return "FullJoanofArc";
    }
    return std::to_string(static_cast<std::int32_t>(v));
}
