/*
 * Prepares a campaign fight for Olympus stages: it clears stored data, lets the scene's opening
 * pass without a choice, then sets the static mode choice and attaches a small HUD. Tests build
 * stages from Stage and Wave and hand them to Serve, which places them in the configuration cache.
 * SetPopulation edits the pool's templates and notes the old values, which TearDown writes back
 * before the base fixture is torn down.
 */
#include "harness/OlympusFightFixture.h"

#include "engine/ui/Text.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/defs/EnumNames.h"
#include "game/defs/GameModeType.h"
#include "game/frame/PathObjectConstants.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "harness/BattleScenario.h"
#include "harness/CachedAsset.h"

namespace hellas::test {

void OlympusFightFixture::SetUp() {
    // The record and the cache are dropped before the base set-up, so it does not start from what
    // an earlier test left.
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    CampaignFightFixture::SetUp();
    // The opening reads the choice on its second frame: it finds none and leaves the battle to
    // the test.
    Step();
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    BattlefieldController::StageIndex = 0;
    BattlefieldController::DifficultyIndex = -1;
    // Only the picked-coin text is wired; the HUD's other fields keep their defaults.
    auto* hudGo = engine::GameObject::Create("BattleUI");
    auto* ui = hudGo->AddComponent<BattlefieldUIController>();
    auto* textGo = engine::GameObject::Create("Text - PickedGolds");
    textGo->SetParent(hudGo, false);
    pickedGolds = textGo->AddComponent<engine::Text>();
    ui->textPickedGolds.Reset(pickedGolds);
    controller->uiController.Reset(ui);
}

void OlympusFightFixture::TearDown() {
    // Done before the base tear-down, while the handles can still lead to their troops. A troop
    // that is already gone gives null and is passed over.
    for (auto& [troop, population] : changedPopulations)
        if (Troop* t = troop.Get()) t->population = population;
    changedPopulations.clear();
    // These are static and would otherwise carry this test's choice into the next battle.
    BattlefieldController::ModeIndex = -1;
    BattlefieldController::StageIndex = -1;
    BattlefieldController::DifficultyIndex = -1;
    CampaignFightFixture::TearDown();
    BaseData::Instance().objectDataCache.ClearCache();
    DataUtility::Unload();
}

OlympusStage OlympusFightFixture::Stage(int budget, std::vector<WaveScenario> waves) {
    OlympusStage stage;
    stage.leader = "Hermes";
    stage.coinPerDay = budget;
    stage.playerDefaultFood = 300;
    stage.waveScenarios = std::move(waves);
    return stage;
}

WaveScenario OlympusFightFixture::Wave(float delay, float push, std::vector<AllTroopName> troops) {
    WaveScenario w;
    w.delayedSpawnTime = delay;
    w.delayedPushTime = push;
    w.troops = std::move(troops);
    return w;
}

void OlympusFightFixture::Serve(std::vector<OlympusStage> stages) {
    // The stages are moved into a new shared object, so each call serves a whole new list and adds
    // nothing to an earlier one. TearDown's cache clearing removes it.
    auto data = std::make_shared<OlympusScriptaleObject>();
    data->stages = std::move(stages);
    ServeCached(PathObjectConstants::GetOlympushData(), data);
}

void OlympusFightFixture::SetPopulation(AllTroopName kind, int population) {
    ::TroopPool* pool = battle->units->TroopPool();
    // A fatal assertion leaves only this method, as does the FAIL below; the calling test runs on
    // unless it checks for the failure.
    ASSERT_NE(pool, nullptr);
    for (const auto& handle : pool->Templates())
        if (Troop* t = handle.Get(); t && t->gameObject()->name() == ToString(kind)) {
            // The old value must be noted before the next line overwrites it. Templates are
            // matched by object name, and the search ends at the first match.
            changedPopulations.emplace_back(engine::Handle<Troop>(t), t->population);
            t->population = population;
            return;
        }
    FAIL() << "no troop template " << ToString(kind);
}

// Leaves out any TroopGod, by type and not by comparing with the leader. The pointers are plain,
// so ask again after stepping rather than keep them.
std::vector<Troop*> OlympusFightFixture::GoldenTroops() const {
    std::vector<Troop*> out;
    for (Troop* t : SideTroops(BattlefieldController::BOT_TEAM))
        if (t->IsAlive() && !dynamic_cast<TroopGod*>(t)) out.push_back(t);
    return out;
}

// The troop is turned to face its side's TeamDirection.
Troop* OlympusFightFixture::Stand(std::uint8_t team, AllTroopName kind, const engine::Vector3& at) {
    return battle->units->SpawnTroop(ToString(kind), team, at,
                                     engine::Quaternion::LookRotation(BattlefieldController::TeamDirection(team)), {},
                                     -1, {}, 0.0f, false, false);
}

}  // namespace hellas::test
