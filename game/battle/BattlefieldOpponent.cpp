// The computer opponent of a campaign battle: production, army orders, waves, bosses and the
// castle's one-time reinforcement.
#include "game/battle/BattlefieldController.h"

engine::Routine BattlefieldController::StageSpawnNormal() { co_return; }
engine::Routine BattlefieldController::StageAutoCommand() { co_return; }
engine::Routine BattlefieldController::StageSpawnWaves() { co_return; }
engine::Routine BattlefieldController::IESpawnBossEnemy(int bossIndex) {
    (void)bossIndex;
    co_return;
}
bool BattlefieldController::SpawnBossNow() { return false; }
void BattlefieldController::BotCastleVisible() {}
bool BattlefieldController::AllLateBossesDead() const { return true; }
