/*
 * Supplies the helpers the kinds of battle share: a random draw, a shuffle, a check for fallen
 * troops, grants into the player's record and the scene changes after a battle. They keep no state
 * of their own and work on what they are given or on the shared record.
 */
#include "game/battle/modes/BattleMode.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "game/data/DataUtility.h"
#include "game/data/WaveScenario.h"
#include "game/frame/SceneNameConstants.h"
#include "game/units/Troop.h"

// The cap is the largest float below 1, so a test of the form Draw() < 1 passes for certain.
float BattleMode::Draw() { return std::min(engine::Random::value(), 0.99999994f); }

// An empty handle counts as gone, and an empty list gives true.
bool BattleMode::AllGone(const std::vector<engine::PooledHandle<Troop>>& troops) {
    return std::none_of(troops.begin(), troops.end(), [](const engine::PooledHandle<Troop>& h) {
        const Troop* t = h.Get();
        return t && t->IsAlive();
    });
}

void BattleMode::ReshuffleWaves(std::vector<WaveScenario>& waves) {
    const int n = static_cast<int>(waves.size());
    for (int i = 0; i < n; ++i) {
        // The upper bound is left out, so j stays a valid index; i itself may be drawn and then
        // nothing moves.
        const int j = engine::Random::Range(i, n);
        if (j != i) std::swap(waves[static_cast<std::size_t>(i)], waves[static_cast<std::size_t>(j)]);
    }
}

std::int32_t BattleMode::Grant(ItemType type, std::int32_t quantity,
                               std::int64_t (PlayerRoammingData::*balance)() const, std::optional<std::string> source) {
    if (quantity <= 0) return 0;
    PlayerRoammingData& record = DataUtility::RoammingData();
    // Measured around the grant, since a capped balance may rise by less: with a cap of 100,
    // granting 10 to a balance of 95 returns 5.
    const std::int64_t before = (record.*balance)();
    DataUtility::AddData(0, quantity, type, std::move(source), false);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((record.*balance)() - before, 0, quantity));
}

void BattleMode::LoadMenu() { engine::SceneManager::LoadScene(SceneNameConstants::Menu); }

void BattleMode::LoadBattle() { engine::SceneManager::LoadScene(SceneNameConstants::Battle); }
