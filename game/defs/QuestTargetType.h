/*
 * Numbers the things a quest can count and turns each number into its name through a switch. The
 * members come in runs that follow other enumerations (troop kinds, difficulties, costume sets,
 * books) at a fixed offset. The costume sets are split into two runs with different offsets.
 */
#pragma once
#include <cstdint>
#include <string>

// What a quest counts; stored in the quest tables, numbers consecutive from 0.
enum class QuestTargetType : std::int32_t {
    None = 0,
    Population = 1,
    // Hunter to Cyclops are the UnitType number plus 1: Hunter (1) gives 2 and Cyclops (6) gives
    // 7.
    Hunter = 2,
    SwordMan = 3,
    Bowman = 4,
    Hoplite = 5,
    Priest = 6,
    Cyclops = 7,
    Kelvaran = 8,
    // Three runs follow DifficultyType: 9, 15 and 46 plus the difficulty. HARD (2) therefore gives
    // HardMode 11, ConsecutiveHardMode 17 and PlayHardMode 48.
    EasyMode = 9,
    NormalMode = 10,
    HardMode = 11,
    MagicBook = 12,
    HellNight = 13,
    Enemy = 14,
    ConsecutiveEasyMode = 15,
    ConsecutiveNormalMode = 16,
    ConsecutiveHardMode = 17,
    // The first five costume sets are the set number plus 17, so Hades (5) gives 22.
    DemeterArtifact = 18,
    AchlysArtifact = 19,
    ChronosArtifact = 20,
    AresArtifact = 21,
    HadesArtifact = 22,
    // Hell comes before Olympus here, the reverse of GameModeType, so no single offset converts
    // between the two.
    HellMode = 23,
    OlympusMode = 24,
    // The three heroes are the UnitType number plus 18. They are separate targets from the books
    // HermesSummon (39), AchillesSummon (40) and TheAuraOfZeus (42).
    Hermes = 25,
    Achilles = 26,
    Zeus = 27,
    NotUseMagicBook = 28,
    // Sets 6 to 10 need a different offset from the first five, the set number plus 23: China (6)
    // gives 29 and JoanofArc (10) gives 33.
    ChinaArtifact = 29,
    GermanyArtifact = 30,
    SpainArtifact = 31,
    RomanArtifact = 32,
    JoanofArcArtifact = 33,
    // The nine books are the MagicBookItems number plus 34, so TheAuraOfZeus (8) gives 42.
    DeerhornsArtemis = 34,
    TheseussCourage = 35,
    ArrowOfPhiloctetes = 36,
    BestowOfAthena = 37,
    SpellOfHera = 38,
    HermesSummon = 39,
    AchillesSummon = 40,
    BattlecryOfHephaestus = 41,
    TheAuraOfZeus = 42,
    Gold = 43,
    Chest = 44,
    Skill = 45,
    PlayEasyMode = 46,
    PlayNormalMode = 47,
    PlayHardMode = 48,
    LevelSkillReached = 49,
};

// The member name, or the number for a value that has no member.
inline std::string ToString(QuestTargetType v) {
    // There is no default case, so a compiler that warns about unhandled enumeration members can
    // point out a new one that has no name here.
    switch (v) {
    case QuestTargetType::None: return "None";
    case QuestTargetType::Population: return "Population";
    case QuestTargetType::Hunter: return "Hunter";
    case QuestTargetType::SwordMan: return "SwordMan";
    case QuestTargetType::Bowman: return "Bowman";
    case QuestTargetType::Hoplite: return "Hoplite";
    case QuestTargetType::Priest: return "Priest";
    case QuestTargetType::Cyclops: return "Cyclops";
    case QuestTargetType::Kelvaran: return "Kelvaran";
    case QuestTargetType::EasyMode: return "EasyMode";
    case QuestTargetType::NormalMode: return "NormalMode";
    case QuestTargetType::HardMode: return "HardMode";
    case QuestTargetType::MagicBook: return "MagicBook";
    case QuestTargetType::HellNight: return "HellNight";
    case QuestTargetType::Enemy: return "Enemy";
    case QuestTargetType::ConsecutiveEasyMode: return "ConsecutiveEasyMode";
    case QuestTargetType::ConsecutiveNormalMode: return "ConsecutiveNormalMode";
    case QuestTargetType::ConsecutiveHardMode: return "ConsecutiveHardMode";
    case QuestTargetType::DemeterArtifact: return "DemeterArtifact";
    case QuestTargetType::AchlysArtifact: return "AchlysArtifact";
    case QuestTargetType::ChronosArtifact: return "ChronosArtifact";
    case QuestTargetType::AresArtifact: return "AresArtifact";
    case QuestTargetType::HadesArtifact: return "HadesArtifact";
    case QuestTargetType::HellMode: return "HellMode";
    case QuestTargetType::OlympusMode: return "OlympusMode";
    case QuestTargetType::Hermes: return "Hermes";
    case QuestTargetType::Achilles: return "Achilles";
    case QuestTargetType::Zeus: return "Zeus";
    case QuestTargetType::NotUseMagicBook: return "NotUseMagicBook";
    case QuestTargetType::ChinaArtifact: return "ChinaArtifact";
    case QuestTargetType::GermanyArtifact: return "GermanyArtifact";
    case QuestTargetType::SpainArtifact: return "SpainArtifact";
    case QuestTargetType::RomanArtifact: return "RomanArtifact";
    case QuestTargetType::JoanofArcArtifact: return "JoanofArcArtifact";
    case QuestTargetType::DeerhornsArtemis: return "DeerhornsArtemis";
    case QuestTargetType::TheseussCourage: return "TheseussCourage";
    case QuestTargetType::ArrowOfPhiloctetes: return "ArrowOfPhiloctetes";
    case QuestTargetType::BestowOfAthena: return "BestowOfAthena";
    case QuestTargetType::SpellOfHera: return "SpellOfHera";
    case QuestTargetType::HermesSummon: return "HermesSummon";
    case QuestTargetType::AchillesSummon: return "AchillesSummon";
    case QuestTargetType::BattlecryOfHephaestus: return "BattlecryOfHephaestus";
    case QuestTargetType::TheAuraOfZeus: return "TheAuraOfZeus";
    case QuestTargetType::Gold: return "Gold";
    case QuestTargetType::Chest: return "Chest";
    case QuestTargetType::Skill: return "Skill";
    case QuestTargetType::PlayEasyMode: return "PlayEasyMode";
    case QuestTargetType::PlayNormalMode: return "PlayNormalMode";
    case QuestTargetType::PlayHardMode: return "PlayHardMode";
    case QuestTargetType::LevelSkillReached: return "LevelSkillReached";
    }
    // Reached for a number read from data that matches no member; the text then still shows which
    // number it was.
    return std::to_string(static_cast<std::int32_t>(v));
}
