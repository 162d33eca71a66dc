#pragma once
#include <cstdint>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/WaveScenario.h"
#include "game/defs/UnitEnums.h"

// One night of the endless mode.
class HellModeNight {
public:
    HELLAS_RECORD(HellModeNight)
    static void Reflect(engine::TypeBuilder<HellModeNight>& t);

    std::vector<WaveScenario> waves;
};

// "HellModeSetting": the endless mode, counted in nights.
class HellModeScriptableObject {
public:
    HELLAS_RECORD(HellModeScriptableObject)
    static void Reflect(engine::TypeBuilder<HellModeScriptableObject>& t);

    std::vector<AllTroopName> playerTroops;
    std::int32_t playertFoods = 500;
    std::vector<HellModeNight> nights;
    HellModeNight nightmareNight;
    float treasureRate = 10.0f;  // percent
};
