/*
 * Ties the members of the Olympus stage table to the field names of its data, so that coin
 * budgets, starting troops and waves are set there and not in code.
 */
#include "game/data/OlympusScriptaleObject.h"

HELLAS_REGISTER_RECORD(OlympusStage)
HELLAS_REGISTER_RECORD(OlympusScriptaleObject)

void OlympusStage::Reflect(engine::TypeBuilder<OlympusStage>& t) {
    // The string names the field in the data: a member can be renamed alone, its string cannot.
    t.Field("icon", &OlympusStage::icon)
        .Field("iconOffsetX", &OlympusStage::iconOffsetX)
        .Field("description", &OlympusStage::description)
        .Field("introHeader", &OlympusStage::introHeader)
        .Field("introBody", &OlympusStage::introBody)
        .Field("leader", &OlympusStage::leader)
        .Field("coinPerDay", &OlympusStage::coinPerDay)
        .Field("playerDefaultFood", &OlympusStage::playerDefaultFood)
        .Field("playerDefaultTroops", &OlympusStage::playerDefaultTroops)
        .Field("waveScenarios", &OlympusStage::waveScenarios);
}

void OlympusScriptaleObject::Reflect(engine::TypeBuilder<OlympusScriptaleObject>& t) {
    t.Field("stages", &OlympusScriptaleObject::stages);
}
