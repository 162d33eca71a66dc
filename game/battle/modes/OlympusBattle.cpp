// The Olympus battle: golden waves until the stage's coin budget is spent, the coins they drop, and
// the pay of the coins picked up.
#include "game/battle/modes/OlympusBattle.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
#include "game/battle/PopupOlympusResult.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/data/WaveScenario.h"
#include "game/defs/ItemType.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/InvokeUtility.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/online/GameServicesWrapper.h"
#include "game/defs/TroopClothSets.h"
#include "game/data/OlympusRecord.h"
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

// Gives the chance, from the player's own unit records, that a golden troop of this kind carries
// talents. The record index is the kind plus one, so kind 0 reads units[1] and kind 5 reads
// units[6]. A kind outside 0 to 5, data not loaded, a list too short or a null record all give 0,
// which means no talents and not an error.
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
    // The deadline is fixed when the predicate is built, not when the wait begins, so build it
    // right before its co_await. Since the wait also ends early when the battle does, callers test
    // IsEndGame again after it.
    const double end = engine::Time::time() + seconds;
    return [controller, end] { return controller->IsEndGame() || engine::Time::time() >= end; };
}

}  // namespace

// Resets the coin counter on screen, then starts two routines on the controller: one builds the
// stage and runs the waves, the other loads the scene. Neither is awaited here. Without a UI the
// battle still starts, only with no counter.
void OlympusBattle::Start(int stageIndex) {
    BattlefieldUIController* ui = battle.UiController();
    if (engine::Text* golds = ui ? ui->textPickedGolds.Get() : nullptr) {
        golds->SetText("0");
        golds->gameObject()->SetActive(true);
    }
    battle.StartCoroutine(battle.LoadOlympusStage(stageIndex));
    battle.StartCoroutine(battle.LoadStageScene("Olympus_00"));
    GameAnalytics::Instance().OlympusStart(
        AnalyticsConstants::GetStageName(BattlefieldController::StageIndex, BattlefieldController::DifficultyIndex));
}

// Golden troops are tougher and slower: double health and damage, a quarter more time between
// attacks, and 45% of the speed but never below 1.1. A speed of 4.0 becomes 1.8, while 2.0 would
// give 0.9 and is raised to 1.1.
UnitBattleStats OlympusBattle::GoldenStats(const UnitBattleStats& stats) {
    UnitBattleStats golden = stats;
    golden.hitPoint = stats.hitPoint * 2.0f;
    golden.attackDamage = stats.attackDamage * 2.0f;
    golden.baseAttackTime = stats.baseAttackTime * 1.25f;
    golden.movementSpeed = std::max(stats.movementSpeed * 0.45f, 1.1f);
    return golden;
}

// Spawns one golden troop at a random spot of the bot's formation and returns null when the unit
// manager or the grid is not there. It does no counting and adds no hooks: the wave loop does both
// for the troop it gets back.
Troop* OlympusBattle::SpawnGoldenTroop(AllTroopName name) {
    UnitManager* units = UnitManager::Instance();
    IFormationGrid* grid = battle.GetFormationGrid(battle.BOT_TEAM);
    if (!units || !grid) return nullptr;
    const std::string templateName = ToString(name);
    if (static_cast<int>(name) < 0 || static_cast<int>(name) >= kTroopKinds)
        Log::Warning("[Olympus] wave troop " + templateName + " is none of the six troop kinds: it gets no talents");
    const float mutation = MutationTalentRate(name);

    // The offsets are fractions of the box measured from its centre, along the world axes. With a
    // depth of 10, a random value of 0.8 gives 0.3, so the troop stands 3 units forward of the
    // centre.
    const FormationBox bounds = grid->FormationBounds();
    const float depth = engine::Random::value() - 0.5f;
    const float width = engine::Random::value() - 0.5f;
    const engine::Vector3 position = bounds.center + engine::Vector3::forward * (depth * bounds.size.z) +
                                     engine::Vector3::right * (width * bounds.size.x);
    // One roll decides for all three talents: either each gets its own random level or all stay at
    // 0. A mutation rate of 0 can never pass the strict comparison, which is how kinds without a
    // record end up without talents.
    std::array<std::int32_t, 3> talents{};
    if (engine::Random::value() < mutation)
        for (std::int32_t& level : talents) level = engine::Random::Range(1, 3);

    const UnitBattleStats stats = GoldenStats(GameDataUtility::LoadCharactersConfig(templateName).battleStats);
    return units->SpawnTroopStandard(templateName, battle.BOT_TEAM, position,
                                     engine::Quaternion::LookRotation(battle.TeamDirection(battle.BOT_TEAM)), stats, talents,
                                     static_cast<std::int32_t>(TroopClothSets::Ares), 0.0f, TroopEnamelStyle::Golded,
                                     true, false);
}

// Prunes both lists as a side effect, so it is called for that alone as well as for its answer.
// Handles are tested for null before IsAlive because a troop may have left the field since it was
// stored. The answer rests on waveTroops, as every warrior listed is also in there.
bool OlympusBattle::WaveCleared() {
    std::erase_if(waveTroops, [](const engine::PooledHandle<Troop>& h) {
        const Troop* t = h.Get();
        return !t || !t->IsAlive();
    });
    std::erase_if(waveWarriors, [](const engine::PooledHandle<TroopWarrior>& h) {
        const TroopWarrior* t = h.Get();
        return !t || !t->IsAlive();
    });
    return waveTroops.empty();
}

// Runs the whole battle as one routine: reset, stage set-up, intro, bot side, then the wave loop
// until the budget is sent or the battle ends. Counters are reset before the first co_await, so
// later steps never see those of an earlier run.
engine::Routine OlympusBattle::LoadOlympusStage(int index) {
    battle.collectedCoin = 0;
    coinsSent = 0;
    coinsDropped = 0;
    resultCalled = false;
    waveTroops.clear();
    waveWarriors.clear();
    coinBudget = OlympusRecord::GetMaxCoinDrop(battle.StageIndex);
    co_await engine::NextFrame();

    battle.SpawnDeadDeer(true, false);
    battle.StepDone("dead deer");
    const std::shared_ptr<const OlympusScriptaleObject> data =
        BaseData::Instance().GetDataFromResources<OlympusScriptaleObject>(PathObjectConstants::GetOlympushData(), true);
    // The negative test must come before the cast, which would turn -1 into a huge unsigned index.
    if (!data || index < 0 || static_cast<std::size_t>(index) >= data->stages.size()) {
        battle.AbortToMenu("[Olympus] no stage " + std::to_string(index + 1) + " in " + PathObjectConstants::GetOlympushData(),
                    "STAGE_RECORD_MISSING");
        co_return;
    }
    // A copy: the cached asset may be dropped while this battle still reads it.
    const OlympusStage stage = data->stages[static_cast<std::size_t>(index)];
    battle.StepDone("stage record");

    TeamManager* player = battle.PlayerTeamManager.Get();
    battle.InitializePlayerCastle("OstrelHorse", stage.playerDefaultFood);
    battle.StepDone("player castle");
    BattlefieldUIController* ui = battle.UiController();
    battle.SpawnPlayerTroops(stage.playerDefaultTroops);
    battle.StepDone("player troops");
    if (ui && ui->spawnUIGroup) ui->spawnUIGroup->SetTargetTeam(player);
    battle.StepDone("spawn bar");

    // The intro is awaited, so the bot side, the leader and the waves only come once it is over. A
    // stage with an empty header goes straight on.
    if (!stage.introHeader.empty()) {
        battle.StepDone("intro");
        co_await battle.ShowStageIntro("Olympus", stage.introHeader, GameLocalize::GetText(stage.introBody));
    }

    if (TeamManager* bot = battle.BotTeamManager.Get()) {
        bot->InitializeUnitsData({});
        bot->InitializeCastle("", 0.0f, 0, {});
    }
    battle.StepDone("bot side");
    // The leader is not put into waveTroops and adds nothing to coinsSent, so it neither uses up
    // the budget nor keeps a wave from counting as cleared. A failed spawn is logged and the
    // battle goes on.
    if (UnitManager* units = UnitManager::Instance()) {
        if (TroopGod* leader = units->SpawnGod(stage.leader, battle.BOT_TEAM, engine::Vector3::right * 20.0f))
            leader->SetCurrentBehaviour(TroopBehaviours::Defense);
        else
            Log::Warning("[Olympus] the leader " + stage.leader + " could not be spawned");
    }
    battle.StepDone("leader");
    if (Castle* castle = player ? player->MainCastle() : nullptr)
        castle->CbOnHitPointZero.Add(
            Hook(this, &OlympusBattle::OnCastleFall, "olympus castle fall"));
    battle.StepDone("castle hooks");

    if (!goldenDeathHook)
        goldenDeathHook = Hook(this, &OlympusBattle::OnGoldenTroopHitPointZero, "golden troop death");
    std::vector<WaveScenario> waves;
    // The budget is counted in population as troops are sent, not as they die. With a budget of 10
    // and troops of population 3 the count goes 3, 6, 9, 12: the fourth troop is still sent
    // because 9 is below 10, and the drop is trimmed later.
    while (!battle.IsEndGame() && coinsSent < coinBudget) {
        // With no waves the loop body would never reach a co_await and would spin forever, so the
        // routine ends here.
        if (stage.waveScenarios.empty()) {
            Log::Error("[Olympus] stage " + std::to_string(index + 1) + " has no waves: no golden troop is sent");
            co_return;
        }
        // Each pass shuffles a fresh copy, leaving the stage's own order untouched.
        waves = stage.waveScenarios;
        ReshuffleWaves(waves);
        const int sentBefore = coinsSent;
        for (const WaveScenario& wave : waves) {
            std::function<bool()> spawnDue = DueOrEnded(&battle, wave.delayedSpawnTime);
            co_await engine::WaitUntil(spawnDue);
            if (battle.IsEndGame()) co_return;
            waveTroops.clear();
            waveWarriors.clear();
            for (AllTroopName name : wave.troops) {
                // Leaves only the troop loop: those of this wave already on the field are still
                // ordered to attack and waited for below.
                if (coinsSent >= coinBudget) {
                    Log::Info("Reached max spawn coin count");
                    break;
                }
                Troop* troop = SpawnGoldenTroop(name);
                if (!troop) {
                    Log::Warning("[Olympus] golden troop " + ToString(name) + " could not be spawned; skipped");
                    continue;
                }
                waveTroops.emplace_back(troop);
                // A negative population counts as 0, so coinsSent can only grow, which the loop
                // condition relies on.
                coinsSent += std::max(0, troop->population);
                troop->CbOnHitPointZero.Add(goldenDeathHook);
                troop->SetCurrentBehaviour(TroopBehaviours::Defense);
                if (auto* warrior = dynamic_cast<TroopWarrior*>(troop)) waveWarriors.emplace_back(warrior);
                // A random gap of up to 0.15 seconds staggers the arrivals within a wave.
                std::function<bool()> nextDue = DueOrEnded(&battle, engine::Random::value() * 0.15);
                co_await engine::WaitUntil(nextDue);
                if (battle.IsEndGame()) co_return;
                // Called only to prune: troops may have died during the pause, and the grid should
                // place just the warriors still there.
                WaveCleared();
                if (IFormationGrid* grid = battle.GetFormationGrid(battle.BOT_TEAM)) grid->CalculateWarriorsDefPos(waveWarriors);
            }
            // The wave stands in defence until this delay has passed, then its survivors attack
            // together.
            std::function<bool()> pushDue = DueOrEnded(&battle, wave.delayedPushTime);
            co_await engine::WaitUntil(pushDue);
            if (battle.IsEndGame()) co_return;
            for (const engine::PooledHandle<Troop>& h : waveTroops)
                if (Troop* t = h.Get(); t && t->IsAlive()) t->SetCurrentBehaviour(TroopBehaviours::Attack);
            // The next wave starts its own delay only when this one is gone from the field.
            std::function<bool()> cleared = [this] { return battle.IsEndGame() || WaveCleared(); };
            co_await engine::WaitUntil(cleared);
            if (battle.IsEndGame()) co_return;
            // The last of them left the field without dying: the result is still due.
            if (coinsSent >= coinBudget && !resultCalled) {
                // The flag is shared with the death handler, so whichever notices the end first
                // schedules the result and the other does nothing.
                resultCalled = true;
                InvokeUtility::Invoke(&battle, &BattlefieldController::ShowOplympusResult, 5.0f);
            }
        }
        // A pass that added nothing to the count would repeat without end, for instance when every
        // spawn fails, so the routine gives up after one such pass.
        if (coinsSent == sentBefore) {
            Log::Error("[Olympus] stage " + std::to_string(index + 1) +
                       ": a whole pass of its waves sent no golden troop; no more are sent");
            co_return;
        }
    }
}

// Runs when a golden troop's health reaches zero: it drops the coins, takes the troop out of the
// wave lists, and schedules the result if that was the last one. Without an effects manager no
// coins fall, but the wave bookkeeping still runs.
void OlympusBattle::OnGoldenTroopHitPointZero(Unit* unit) {
    Troop* troop = dynamic_cast<Troop*>(unit);
    if (!troop) return;
    if (VisualFXManager* fx = VisualFXManager::Instance()) {
        engine::GameObject* heart = troop->Heart();
        const engine::Vector3 at = heart ? heart->transform().position() : troop->Position() + engine::Vector3::up;
        // The mode lives as long as its controller.
        const engine::Handle<BattlefieldController> alive(&battle);
        OlympusBattle* self = this;
        // The last troop sent may carry more than the budget has left: the card promises the
        // budget, so the overshoot is never dropped.
        const int coins = std::clamp(coinBudget - coinsDropped, 0, std::max(0, troop->population));
        // With a budget of 10 and 9 already dropped, a troop of population 3 yields clamp(1, 0, 3)
        // = 1 coin. The share is counted before spawning, so a coin that fails to spawn still uses
        // up budget.
        coinsDropped += coins;
        for (int i = 0; i < coins; ++i) {
            CollectableCoinObject* coin = fx->SpawnCollectableCoin(at);
            if (!coin) {
                Log::Warning("[Olympus] a coin could not be spawned; skipped");
                continue;
            }
            // A coin can outlast the battle, so the handle is tested before self is touched.
            coin->CbOnTroopPickup = [alive, self](Troop*) {
                if (alive.Get()) self->OnCoinPickedUp();
            };
        }
    }
    // The dying troop is removed by identity, without relying on what IsAlive says during this
    // callback.
    std::erase_if(waveTroops, [&](const engine::PooledHandle<Troop>& h) { return !h.Get() || h == troop; });
    std::erase_if(waveWarriors, [&](const engine::PooledHandle<TroopWarrior>& h) {
        const TroopWarrior* w = h.Get();
        return !w || static_cast<const Troop*>(w) == troop;
    });
    // Death of the last troop once the budget is sent schedules the result after 5 seconds; coins
    // picked up until the battle ends still count.
    if (waveTroops.empty() && coinsSent >= coinBudget && !resultCalled && !battle.IsEndGame()) {
        resultCalled = true;
        InvokeUtility::Invoke(&battle, &BattlefieldController::ShowOplympusResult, 5.0f);
    }
}

void OlympusBattle::OnCoinPickedUp() {
    // Shown and paid once: coins taken after the result are lost.
    if (battle.IsEndGame()) return;
    // The count lives on the controller, where Finish reads it to pay, so it rises even when there
    // is no text to show it.
    ++battle.collectedCoin;
    BattlefieldUIController* ui = battle.UiController();
    if (engine::Text* text = ui ? ui->textPickedGolds.Get() : nullptr) text->SetText(std::to_string(battle.collectedCoin));
}

void OlympusBattle::OnCastleFall(Unit*) { Finish(); }


// Ends the battle from the castle's fall or from End. The flag is set first, so a second call
// returns before anything is paid or recorded again.
void OlympusBattle::Finish() {
    if (battle.isEndGame) return;
    battle.isEndGame = true;
    battle.StopTimeLimit();
    const int coins = battle.collectedCoin;
    const int stage = BattlefieldController::StageIndex;
    GameAnalytics::Instance().OlympusEnd(std::to_string(stage), battle.TimeElapsed(), coins);
    // Compared before the new score is stored further down; after that it could never be true.
    // Equalling the old best is not a new best.
    const bool newBest = coins > GameServicesWrapper::BestScoreGodMode();
    result = {.ended = true, .won = false, .gold = 0, .exp = 0, .star = 0, .nights = 0, .newBest = newBest};
    // Paid here, with the end it belongs to, before the popup shows it; the end runs once.
    result.gold = Grant(ItemType::Coin, coins, &PlayerRoammingData::Money, AnalyticsConstants::olympus);
    // Only coins picked up lower the stage's budget, not those dropped. From a budget of 50 with
    // 30 picked up, 20 remain for the next battle on this stage.
    OlympusRecord::SetMaxCoinDrop(stage, OlympusRecord::GetMaxCoinDrop(stage) - coins);
    BattlefieldUIController* ui = battle.UiController();
    if (ui && ui->popupOlympusResult) ui->popupOlympusResult->Open(coins, newBest);
    if (newBest) GameServicesWrapper::SetBestScoreGodMode(coins);
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(&battle, EventID::CompleteGame);
    // Requested last, so the coins just granted are already in the data to be saved.
    DataUtility::RequestSaveRoamingData(true);
}
