// The Olympus battle: golden waves until the stage's coin budget is spent, and the coins they drop.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "game/abilities/VisualFXManager.h"
#include "game/battle/BattlefieldController.h"
#include "game/abilities/CollectableCoinObject.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/data/WaveScenario.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/InvokeUtility.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/defs/TroopClothSets.h"
#include "game/ui/PanelOlympus.h"
#include "game/units/Castle.h"
#include "game/units/IFormationGrid.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

namespace {

// The six kinds the player trains: their unit records sit right after the horse's.
constexpr int kFirstTroopRecord = 1;
constexpr int kTroopKinds = 6;

// The enum value leads to the unit record one place further on: value 0 reads record 1 and value 5
// reads record 6. A name outside the six kinds, data that is not loaded, a list too short or an
// empty slot gives 0, which means no talents.
float MutationTalentRate(AllTroopName name) {
    const int record = static_cast<int>(name) + kFirstTroopRecord;
    const int kind = static_cast<int>(name);
    PlayerRoammingData* data = DataUtility::LoadedRoammingData();
    if (kind < 0 || kind >= kTroopKinds || !data || !data->units) return 0.0f;
    if (record >= static_cast<int>(data->units->size())) return 0.0f;
    const auto& unit = (*data->units)[static_cast<std::size_t>(record)];
    return unit ? unit->mutationTalentRate : 0.0f;
}

// Due after that many seconds of game time, or at once when the battle has ended, so that the
// wave loop never outlives the result.
std::function<bool()> DueOrEnded(const BattlefieldController* controller, double seconds) {
    // The end time is fixed when the test is made, not when the wait begins, so build it right
    // before waiting. A delay of zero or less is due at the first check.
    const double end = engine::Time::time() + seconds;
    return [controller, end] { return controller->IsEndGame() || engine::Time::time() >= end; };
}

}  // namespace

// Shuffles in place by swapping each position with a random one at or after it. The upper bound is
// exclusive, and position i itself must stay among the choices or some orders could never come up.
// Lists of none or one stay as they are.
void BattlefieldController::ReshuffleWaves(std::vector<WaveScenario>& waves) {
    const int n = static_cast<int>(waves.size());
    for (int i = 0; i < n; ++i) {
        const int j = engine::Random::Range(i, n);
        if (j != i) std::swap(waves[static_cast<std::size_t>(i)], waves[static_cast<std::size_t>(j)]);
    }
}

UnitBattleStats BattlefieldController::GoldenStats(const UnitBattleStats& stats) {
    UnitBattleStats golden = stats;
    golden.hitPoint = stats.hitPoint * 2.0f;
    golden.attackDamage = stats.attackDamage * 2.0f;
    golden.baseAttackTime = stats.baseAttackTime * 1.25f;
    golden.movementSpeed = std::max(stats.movementSpeed * 0.45f, 1.1f);
    return golden;
}

// Places one golden troop at a random point of the bot's formation box. It needs the formation
// grid and returns null without one. A name outside the six trained kinds is still spawned, only
// without talents.
Troop* BattlefieldController::SpawnGoldenTroop(AllTroopName name) {
    UnitManager* units = UnitManager::Instance();
    IFormationGrid* grid = GetFormationGrid(BOT_TEAM);
    if (!units || !grid) return nullptr;
    const std::string templateName = ToString(name);
    if (static_cast<int>(name) < 0 || static_cast<int>(name) >= kTroopKinds)
        Log::Warning("[Olympus] wave troop " + templateName + " is none of the six troop kinds: it gets no talents");
    const float mutation = MutationTalentRate(name);

    const FormationBox bounds = grid->FormationBounds();
    const float depth = engine::Random::value() - 0.5f;
    const float width = engine::Random::value() - 0.5f;
    const engine::Vector3 position = bounds.center + engine::Vector3::forward * (depth * bounds.size.z) +
                                     engine::Vector3::right * (width * bounds.size.x);
    std::array<std::int32_t, 3> talents{};
    // One draw decides for all three talents together; when it passes, each level is drawn
    // separately as 1 or 2. Otherwise they stay 0.
    if (engine::Random::value() < mutation)
        for (std::int32_t& level : talents) level = engine::Random::Range(1, 3);

    const UnitBattleStats stats = GoldenStats(GameDataUtility::LoadCharactersConfig(templateName).battleStats);
    return units->SpawnTroopStandard(templateName, BOT_TEAM, position,
                                     engine::Quaternion::LookRotation(TeamDirection(BOT_TEAM)), stats, talents,
                                     static_cast<std::int32_t>(TroopClothSets::Ares), 0.0f, TroopEnamelStyle::Golded,
                                     true, false);
}

// Drops dead or vanished troops from both lists before it answers, and LoadOlympusStage also calls
// it just for that cleaning.
bool BattlefieldController::OlympusWaveCleared() {
    std::erase_if(olympusWaveTroops, [](const engine::PooledHandle<Troop>& h) {
        const Troop* t = h.Get();
        return !t || !t->IsAlive();
    });
    std::erase_if(olympusWaveWarriors, [](const engine::PooledHandle<TroopWarrior>& h) {
        const TroopWarrior* t = h.Get();
        return !t || !t->IsAlive();
    });
    return olympusWaveTroops.empty();
}

// Runs the whole Olympus battle. After setting up both sides it sends the stage's waves in a new
// random order per pass until the population sent reaches the coin budget. Unlike the endless
// battle, a wave must be gone before the next one starts. The result is then scheduled by the last
// golden troop's death, or by the check after each wave.
engine::Routine BattlefieldController::LoadOlympusStage(int index) {
    // Reset before the first wait, so that nothing running meanwhile sees counts left from an
    // earlier battle.
    collectedCoin = 0;
    olympusCoinsSent = 0;
    olympusCoinsDropped = 0;
    olympusResultCalled = false;
    olympusWaveTroops.clear();
    olympusWaveWarriors.clear();
    olympusCoinBudget = PanelOlympus::GetMaxCoinDrop(StageIndex);
    co_await engine::NextFrame();

    SpawnDeadDeer(true, false);
    StepDone("dead deer");
    const std::shared_ptr<const OlympusScriptaleObject> data =
        BaseData::Instance().GetDataFromResources<OlympusScriptaleObject>(PathObjectConstants::GetOlympushData(), true);
    // The index counts from zero here, and the message adds one for the reader.
    if (!data || index < 0 || static_cast<std::size_t>(index) >= data->stages.size()) {
        AbortToMenu("[Olympus] no stage " + std::to_string(index + 1) + " in " + PathObjectConstants::GetOlympushData(),
                    "STAGE_RECORD_MISSING");
        co_return;
    }
    // A copy: the cached asset may be dropped while this battle still reads it.
    const OlympusStage stage = data->stages[static_cast<std::size_t>(index)];
    StepDone("stage record");

    TeamManager* player = PlayerTeamManager.Get();
    InitializePlayerCastle("OstrelHorse", stage.playerDefaultFood);
    StepDone("player castle");
    BattlefieldUIController* ui = UiController();
    SpawnPlayerTroops(stage.playerDefaultTroops);
    StepDone("player troops");
    if (ui && ui->spawnUIGroup) ui->spawnUIGroup->SetTargetTeam(player);
    StepDone("spawn bar");

    if (!stage.introHeader.empty()) {
        StepDone("intro");
        co_await ShowStageIntro("Olympus", stage.introHeader, GameLocalize::GetText(stage.introBody));
    }

    if (TeamManager* bot = BotTeamManager.Get()) {
        bot->InitializeUnitsData({});
        bot->InitializeCastle("", 0.0f, 0, {});
    }
    StepDone("bot side");
    if (UnitManager* units = UnitManager::Instance()) {
        if (TroopGod* leader = units->SpawnGod(stage.leader, BOT_TEAM, engine::Vector3::right * 20.0f))
            leader->SetCurrentBehaviour(TroopBehaviours::Defense);
        else
            Log::Warning("[Olympus] the leader " + stage.leader + " could not be spawned");
    }
    StepDone("leader");
    if (Castle* castle = player ? player->MainCastle() : nullptr)
        castle->CbOnHitPointZero.Add(
            UnitCallback<Unit*>::Handler::Bind(this, &BattlefieldController::OnOlympusCastleFall));
    StepDone("castle hooks");

    // One handler is bound and shared by all golden troops; the unit passed to it tells which of
    // them fell.
    if (!goldenDeathHook)
        goldenDeathHook = UnitCallback<Unit*>::Handler::Bind(this, &BattlefieldController::OnGoldenTroopHitPointZero);
    std::vector<WaveScenario> waves;
    while (!IsEndGame() && olympusCoinsSent < olympusCoinBudget) {
        if (stage.waveScenarios.empty()) {
            Log::Error("[Olympus] stage " + std::to_string(index + 1) + " has no waves: no golden troop is sent");
            co_return;
        }
        // Each pass starts from the stage's own list and shuffles it afresh.
        waves = stage.waveScenarios;
        ReshuffleWaves(waves);
        // Kept to tell, after the pass, whether any coins were sent. A pass that adds none would
        // otherwise repeat for as long as the battle lasts.
        const int sentBefore = olympusCoinsSent;
        for (const WaveScenario& wave : waves) {
            std::function<bool()> spawnDue = DueOrEnded(this, wave.delayedSpawnTime);
            co_await engine::WaitUntil(spawnDue);
            if (IsEndGame()) co_return;
            olympusWaveTroops.clear();
            olympusWaveWarriors.clear();
            for (AllTroopName name : wave.troops) {
                // Tested before each troop and not against its size, so the last one may
                // overshoot: with a budget of 10 and 9 sent, a troop of population 3 brings the
                // count to 12. The break ends this wave's spawning only; the push and the wait for
                // those already sent still follow.
                if (olympusCoinsSent >= olympusCoinBudget) {
                    Log::Info("Reached max spawn coin count");
                    break;
                }
                Troop* troop = SpawnGoldenTroop(name);
                if (!troop) {
                    Log::Warning("[Olympus] golden troop " + ToString(name) + " could not be spawned; skipped");
                    continue;
                }
                olympusWaveTroops.emplace_back(troop);
                // A troop's population is also the number of coins it stands for. A negative value
                // counts as 0, so the sum cannot go down.
                olympusCoinsSent += std::max(0, troop->population);
                troop->CbOnHitPointZero.Add(goldenDeathHook);
                troop->SetCurrentBehaviour(TroopBehaviours::Defense);
                if (auto* warrior = dynamic_cast<TroopWarrior*>(troop)) olympusWaveWarriors.emplace_back(warrior);
                std::function<bool()> nextDue = DueOrEnded(this, engine::Random::value() * 0.15);
                co_await engine::WaitUntil(nextDue);
                if (IsEndGame()) co_return;
                // Called for its cleaning alone: troops may have died during the wait, and the
                // formation below should be laid out for living warriors.
                OlympusWaveCleared();
                if (IFormationGrid* grid = GetFormationGrid(BOT_TEAM)) grid->CalculateWarriorsDefPos(olympusWaveWarriors);
            }
            std::function<bool()> pushDue = DueOrEnded(this, wave.delayedPushTime);
            co_await engine::WaitUntil(pushDue);
            if (IsEndGame()) co_return;
            for (const engine::PooledHandle<Troop>& h : olympusWaveTroops)
                if (Troop* t = h.Get(); t && t->IsAlive()) t->SetCurrentBehaviour(TroopBehaviours::Attack);
            std::function<bool()> cleared = [this] { return IsEndGame() || OlympusWaveCleared(); };
            co_await engine::WaitUntil(cleared);
            if (IsEndGame()) co_return;
            // The last of them left the field without dying: the result is still due.
            if (olympusCoinsSent >= olympusCoinBudget && !olympusResultCalled) {
                // The death handler and this check can both find the wave finished; the shared
                // flag lets just one of them schedule the result.
                olympusResultCalled = true;
                // The delay leaves time to gather the last coins, which OnCoinPickedUp counts
                // until the battle is marked as ended.
                InvokeUtility::Invoke(this, &BattlefieldController::ShowOplympusResult, 5.0f);
            }
        }
        if (olympusCoinsSent == sentBefore) {
            Log::Error("[Olympus] stage " + std::to_string(index + 1) +
                       ": a whole pass of its waves sent no golden troop; no more are sent");
            co_return;
        }
    }
}

// Works in a fixed order: drop the coins, take the troop off the wave lists, then see whether it
// was the last one. Testing before the removal would still find the fallen troop in the list.
void BattlefieldController::OnGoldenTroopHitPointZero(Unit* unit) {
    Troop* troop = dynamic_cast<Troop*>(unit);
    if (!troop) return;
    if (VisualFXManager* fx = VisualFXManager::Instance()) {
        engine::GameObject* heart = troop->Heart();
        const engine::Vector3 at = heart ? heart->transform().position() : troop->Position() + engine::Vector3::up;
        // Coins can lie on the field longer than this controller exists, so their callback holds a
        // handle that may turn up empty.
        const engine::Handle<BattlefieldController> self(this);
        // The last troop sent may carry more than the budget has left: the card promises the
        // budget, so the overshoot is never dropped.
        const int coins = std::clamp(olympusCoinBudget - olympusCoinsDropped, 0, std::max(0, troop->population));
        // Charged before the coins appear, so one that fails to spawn still uses up budget. With a
        // budget of 10, 9 dropped and a population of 3, the clamp leaves 1 coin.
        olympusCoinsDropped += coins;
        for (int i = 0; i < coins; ++i) {
            CollectableCoinObject* coin = fx->SpawnCollectableCoin(at);
            if (!coin) {
                Log::Warning("[Olympus] a coin could not be spawned; skipped");
                continue;
            }
            coin->CbOnTroopPickup = [self](Troop*) {
                if (BattlefieldController* c = self.Get()) c->OnCoinPickedUp();
            };
        }
    }
    // Matched by identity as well, so the test for an empty list does not depend on whether the
    // troop already reads as dead during this callback.
    std::erase_if(olympusWaveTroops, [&](const engine::PooledHandle<Troop>& h) { return !h.Get() || h == troop; });
    std::erase_if(olympusWaveWarriors, [&](const engine::PooledHandle<TroopWarrior>& h) {
        const TroopWarrior* w = h.Get();
        return !w || static_cast<const Troop*>(w) == troop;
    });
    // An empty list alone is not enough, because it can be empty between two spawns of a wave; the
    // budget must be spent too.
    if (olympusWaveTroops.empty() && olympusCoinsSent >= olympusCoinBudget && !olympusResultCalled && !IsEndGame()) {
        olympusResultCalled = true;
        InvokeUtility::Invoke(this, &BattlefieldController::ShowOplympusResult, 5.0f);
    }
}

void BattlefieldController::OnCoinPickedUp() {
    // Shown and paid once: coins taken after the result are lost.
    if (IsEndGame()) return;
    ++collectedCoin;
    // The coin is already counted at this point, so a missing interface costs the player only the
    // display.
    BattlefieldUIController* ui = UiController();
    if (engine::Text* text = ui ? ui->textPickedGolds.Get() : nullptr) text->SetText(std::to_string(collectedCoin));
}

void BattlefieldController::OnOlympusCastleFall(Unit* castle) {
    (void)castle;
    // A fallen castle shows the result at once, without the delay that follows the last golden
    // troop.
    ShowOplympusResult();
}
