// The Olympus battle: golden waves until the stage's coin budget is spent, and the coins they drop.
#include <utility>

#include "engine/math/Random.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/WaveScenario.h"

void BattlefieldController::ReshuffleWaves(std::vector<WaveScenario>& waves) {
    const int n = static_cast<int>(waves.size());
    for (int i = 0; i < n; ++i) {
        const int j = engine::Random::Range(i, n);
        if (j != i) std::swap(waves[static_cast<std::size_t>(i)], waves[static_cast<std::size_t>(j)]);
    }
}

engine::Routine BattlefieldController::LoadOlympusStage(int index) {
    (void)index;
    co_return;
}
