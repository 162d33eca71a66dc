/*
 * Registers the wave record and binds its two delays, mutation rate and troop list to their
 * reflected field names.
 */
#include "game/data/WaveScenario.h"

HELLAS_REGISTER_RECORD(WaveScenario)

void WaveScenario::Reflect(engine::TypeBuilder<WaveScenario>& t) {
    t.Field("delayedSpawnTime", &WaveScenario::delayedSpawnTime)
        .Field("delayedPushTime", &WaveScenario::delayedPushTime)
        .Field("mutationRate100", &WaveScenario::mutationRate100)
        .Field("troops", &WaveScenario::troops);
}
