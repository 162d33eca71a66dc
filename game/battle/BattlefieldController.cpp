#include "game/battle/BattlefieldController.h"

#include "game/battle/BattlefieldUIController.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/units/TeamManager.h"

HELLAS_REGISTER_COMPONENT(BattlefieldController, engine::Component)

void BattlefieldController::Reflect(engine::TypeBuilder<BattlefieldController>& t) {
    t.Field("PlayerTeamManager", &BattlefieldController::PlayerTeamManager)
        .Field("BotTeamManager", &BattlefieldController::BotTeamManager)
        .Field("uiController", &BattlefieldController::uiController);
}

TeamManager* BattlefieldController::GetTeamManager(std::uint8_t team) const {
    if (team == PLAYER_TEAM) return PlayerTeamManager.Get();
    if (team == BOT_TEAM) return BotTeamManager.Get();
    return nullptr;
}

TeamManager* BattlefieldController::GetTeamEnemyManager(std::uint8_t team) const {
    if (team == PLAYER_TEAM) return BotTeamManager.Get();
    if (team == BOT_TEAM) return PlayerTeamManager.Get();
    return nullptr;
}

IFormationGrid* BattlefieldController::GetFormationGrid(std::uint8_t team) const {
    TeamManager* manager = GetTeamManager(team);
    return manager ? manager->FormationGrid() : nullptr;
}
