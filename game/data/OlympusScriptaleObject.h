#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/WaveScenario.h"
#include "game/defs/UnitEnums.h"

// One Olympus challenge stage.
class OlympusStage {
public:
    HELLAS_RECORD(OlympusStage)
    static void Reflect(engine::TypeBuilder<OlympusStage>& t);

    std::string icon;  // sprite resource path
    float iconOffsetX = 0.0f;
    std::string description;
    std::string introHeader;
    std::string introBody;
    std::string leader;  // the enemy god's template name
    std::int32_t coinPerDay = 0;
    std::int32_t playerDefaultFood = 0;
    std::vector<AllTroopName> playerDefaultTroops;
    std::vector<WaveScenario> waveScenarios;
};

// "OlympusLevelsData": the Olympus stages, indexed from 0.
class OlympusScriptaleObject {
public:
    HELLAS_RECORD(OlympusScriptaleObject)
    static void Reflect(engine::TypeBuilder<OlympusScriptaleObject>& t);

    std::vector<OlympusStage> stages;
};
