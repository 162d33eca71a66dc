#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/defs/UnitEnums.h"

// One timed wave of enemy troops.
class WaveScenario {
public:
    HELLAS_RECORD(WaveScenario)
    static void Reflect(engine::TypeBuilder<WaveScenario>& t);

    float delayedSpawnTime = 0.0f;  // seconds
    float delayedPushTime = 0.0f;   // seconds
    float mutationRate100 = 0.0f;   // percent
    std::vector<AllTroopName> troops;
};
