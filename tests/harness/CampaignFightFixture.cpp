/*
 * Runs a campaign fight on the whole-battle scenario without its usual troops and deer. SetUp
 * builds the empty battlefield, StartStage adds the castles from a record, and tests then launch
 * routines on the controller and step until a condition holds.
 */
#include "harness/CampaignFightFixture.h"

#include "engine/core/Time.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/units/TeamManager.h"
#include "game/units/UnitManager.h"
#include "harness/BattleScenario.h"

namespace hellas::test {

// Defined here because the header only declares BattleScenario, and the unique_ptr needs the full
// type to destroy it.
CampaignFightFixture::CampaignFightFixture() = default;
CampaignFightFixture::~CampaignFightFixture() = default;

void CampaignFightFixture::SetUp() {
    EngineFixture::SetUp();
    sim::BattleScenarioOptions opts;
    opts.perSide = 0;
    opts.deer = 0;
    battle = std::make_unique<sim::BattleScenario>(opts);
    controller = battle->controller;
    player = battle->player;
    bot = battle->bot;
    // The first frame readies the pools and the navigation mesh, which UseStage relies on.
    Step();
}

void CampaignFightFixture::TearDown() {
    battle.reset();
    EngineFixture::TearDown();
}

// A fresh record on each call, which a test may edit before StartStage. The enemy castle takes its
// 1000 hit points from here, while the player's keeps the scenario's 3000.
std::shared_ptr<StageScenarioScriptableObject> CampaignFightFixture::Stage() {
    auto stage = std::make_shared<StageScenarioScriptableObject>();
    stage->castleTemplate = "EnemyCastle_Ch1";
    stage->castleHitPoint = 1000.0f;
    return stage;
}

void CampaignFightFixture::StartStage(std::shared_ptr<const StageScenarioScriptableObject> stage,
                                      std::int32_t playerFood) {
    battle->UseStage(std::move(stage), playerFood);
    Step();
}

engine::RoutineHandle CampaignFightFixture::Launch(engine::Routine routine) {
    return controller->StartCoroutine(std::move(routine));
}

bool CampaignFightFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
        if (done()) return true;
        Step();
    }
    // One last look, so a condition met by the final frame still counts; with zero seconds this is
    // the only check.
    return done();
}

std::vector<Troop*> CampaignFightFixture::SideTroops(std::uint8_t team) const {
    std::vector<Troop*> out;
    UnitManager::FindTroopsAll(team, out);
    return out;
}

// Any team other than PLAYER_TEAM goes to the bot's side.
Troop* CampaignFightFixture::Recruit(std::uint8_t team, AllTroopName name) {
    TeamManager* side = team == BattlefieldController::PLAYER_TEAM ? player : bot;
    return side->SpawnTroop(name, true);
}

Castle* CampaignFightFixture::BotCastle() const { return bot->MainCastle(); }

double CampaignFightFixture::Now() const { return engine::Time::time(); }

}  // namespace hellas::test
