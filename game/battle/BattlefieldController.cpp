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

void BattlefieldController::OnEnable() { timeElapsed = 0.0f; }
void BattlefieldController::OnDisable() {}
void BattlefieldController::Start() {}
void BattlefieldController::Update() {}

engine::Routine BattlefieldController::StartBattle() { co_return; }
engine::Routine BattlefieldController::LoadStageScene(std::string sceneName) {
    (void)sceneName;
    co_return;
}
engine::Routine BattlefieldController::LoadStageContext(int index) {
    (void)index;
    co_return;
}
engine::Routine BattlefieldController::ShowStageIntro(std::string title, std::string header, std::string body) {
    (void)title;
    (void)header;
    (void)body;
    co_return;
}
engine::Routine BattlefieldController::IETimeoutEndGame(float seconds) {
    (void)seconds;
    co_return;
}
void BattlefieldController::SpawnDeadDeer(bool leftSide, bool rightSide) {
    (void)leftSide;
    (void)rightSide;
}
