// The computer opponent of a campaign battle: production, army orders, waves, bosses and the
// castle's one-time reinforcement.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/abilities/VisualFXManager.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/CharacterDataSet.h"
#include "game/data/GameDataUtility.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/Log.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

namespace {

double Now() { return engine::Time::time(); }

// Uniform in [0, 1): the source's own draw may return 1.
float Draw() { return std::min(engine::Random::value(), 0.99999994f); }

// Three levels, each 1 or 2.
std::array<std::int32_t, 3> RandomTalents() {
    std::array<std::int32_t, 3> levels{};
    for (std::int32_t& l : levels) l = engine::Random::Range(1, 3);
    return levels;
}

// Production pauses while the castle's population count is at or above this figure.
constexpr std::int32_t kPopulationCap = 50;

}  // namespace

// Null stands for no team, no castle, a dead castle or a destroyed one alike. The routines below
// use this as their loop condition and ask again after a wait, so they do not hold a pointer that
// may have gone stale.
Castle* BattlefieldController::AliveBotCastle() const {
    TeamManager* bot = BotTeamManager.Get();
    Castle* castle = bot ? bot->MainCastle() : nullptr;
    return castle && castle->IsAlive() && !castle->IsDestroyed() ? castle : nullptr;
}

// ---- production ----

float BattlefieldController::OrderChance(const std::vector<BotTroopSet>& lines, std::span<const std::int32_t> counts,
                                         std::size_t index) {
    if (index >= lines.size() || index >= counts.size()) return 0.0f;
    // Lines that have reached their limit pass their weight on: the average of their rates is
    // added to the rate of each line still open, which keeps orders coming as the army fills up.
    int reached = 0;
    double rateSum = 0.0;
    for (std::size_t i = 0; i < lines.size() && i < counts.size(); ++i)
        if (lines[i].spawnLimit >= 1 && counts[i] >= lines[i].spawnLimit) {
            ++reached;
            rateSum += lines[i].spawnRate;
        }
    const BotTroopSet& line = lines[index];
    // A limit of zero or less means no limit, so such a line is never full and never adds to the
    // bonus.
    if (line.spawnLimit > 0 && counts[index] >= line.spawnLimit) return 0.0f;
    // Take rates 0.2 and 0.4 at their limits and an open line at 0.1: the bonus is 0.6 / 2 = 0.3
    // and the open line's chance is 0.4. The sum may pass 1, which simply means a sure order.
    const double bonus = reached > 0 ? rateSum / reached : 0.0;
    return static_cast<float>(line.spawnRate + bonus);
}

// The production loop: it looks once a second, while the castle stands, whether an order may be
// placed, and leaves the choice to ProductionPass. It also arms the castle's reinforcement before
// the loop starts.
engine::Routine BattlefieldController::StageSpawnNormal() {
    const std::shared_ptr<const StageScenarioScriptableObject> stage = stageData;
    if (!stage) co_return;
    // The gap is the minimum plus a random part of the distance between the two settings. Settings
    // of 8 and 12 give 8 to 12 seconds; because of the absolute value, 10 and 6 give 10 to 14 and
    // not a time below the minimum.
    nextSpawnTime = Now() + stage->spawnFrequencyMinTime +
                    Draw() * std::abs(stage->spawnFrequencyMaxTime - stage->spawnFrequencyMinTime);
    if (Castle* castle = AliveBotCastle()) ArmReinforcement(*stage, *castle);
    // True as well when the castle is gone. Otherwise a castle that fell while full would leave
    // the routine waiting for room that never comes.
    std::function<bool()> roomToOrder = [this] {
        Castle* castle = AliveBotCastle();
        return !castle || castle->PopulationCount < kPopulationCap;
    };
    while (AliveBotCastle()) {
        co_await engine::WaitForSeconds(1.0);
        if (!roomToOrder()) co_await engine::WaitUntil(roomToOrder);
        if (Castle* castle = AliveBotCastle()) ProductionPass(*stage, *castle);
    }
}

// Offers the lines an order in their listed sequence, so earlier lines get the first chance.
// Placing an order moves nextSpawnTime on, and the time test at the head of the loop then ends the
// pass unless the drawn gap is zero.
void BattlefieldController::ProductionPass(const StageScenarioScriptableObject& stage, Castle& castle) {
    const std::vector<BotTroopSet>& lines = stage.botTroopSet;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Now() < nextSpawnTime) return;
        // Counted again per line: an order placed by an earlier line changes the counts.
        lineCounts.resize(lines.size());
        for (std::size_t j = 0; j < lines.size(); ++j) lineCounts[j] = castle.CountTroopsByName(lines[j].troop, true);
        const BotTroopSet& line = lines[i];
        const bool eligible = line.spawnLimit <= 0 || lineCounts[i] < line.spawnLimit;
        // A failed draw leaves nextSpawnTime alone, so the line gets another try on the next pass,
        // about a second later.
        if (!eligible || !(Draw() < OrderChance(lines, lineCounts, i))) continue;
        const CharacterDataSet config = GameDataUtility::LoadCharactersConfig(ToString(line.troop));
        // The callback runs when the troop appears, possibly long after this pass, so it captures
        // the two rates by value and not a reference to the line.
        const float spellRate = line.mutationSpellRate;
        const float talentRate = line.mutationTalentRate;
        // A refused order (food short) still waits for the next order time, as a player would.
        castle.OrderSpawn(line.troop, config.hudStats.preparingDuration, config.hudStats.foodCost,
                          config.hudStats.populationSlots, [spellRate, talentRate](Troop* troop) {
                              // Other kinds of troop get neither extra. The two draws are
                              // independent, so a warrior may receive both, one or none.
                              if (!dynamic_cast<TroopWarrior*>(troop)) return;
                              if (Draw() < spellRate) troop->SpellCastChance = 1.0f;
                              if (Draw() < talentRate) {
                                  const auto levels = RandomTalents();
                                  troop->SetTalentsLevel(levels);
                              }
                          });
        nextSpawnTime = Now() + stage.spawnFrequencyMinTime +
                        Draw() * std::abs(stage.spawnFrequencyMaxTime - stage.spawnFrequencyMinTime);
    }
}

// ---- army orders ----

void BattlefieldController::ResetPushTime(const StageScenarioScriptableObject& stage) {
    // Same scheme as the order time: settings of 30 and 50 put the next push 30 to 50 seconds from
    // now.
    nextPushTime = Now() + stage.attackFrequencyMinTime +
                   Draw() * std::abs(stage.attackFrequencyMaxTime - stage.attackFrequencyMinTime);
}

// Until each side has taken more than 100 damage the sample is too small and the ratio reads as a
// neutral 0.5. After that, 200 dealt against 2500 taken gives 0.08, which AutoCommandWake treats
// as a lost trade. The counters start again at each push.
double BattlefieldController::ExchangeRatio() const {
    const TeamManager* bot = BotTeamManager.Get();
    const TeamManager* player = PlayerTeamManager.Get();
    if (!bot || !player) return 0.5;
    const double dealt = player->AllTroopsDamageTaken();
    const double taken = bot->AllTroopsDamageTaken();
    if (dealt <= 100.0 || taken <= 100.0) return 0.5;
    // What the bot deals over what it takes: low means it is losing the trade.
    return dealt / taken;
}

// Wakes once a second while the bot's castle and the player's team exist, and leaves the decision
// to AutoCommandWake. The first push time is drawn up front, so the bot does not attack in the
// opening seconds unless the settings allow it.
engine::Routine BattlefieldController::StageAutoCommand() {
    const std::shared_ptr<const StageScenarioScriptableObject> stage = stageData;
    if (!stage) co_return;
    ResetPushTime(*stage);
    while (AliveBotCastle() && PlayerTeamManager.Get()) {
        co_await engine::WaitForSeconds(1.0);
        if (Castle* castle = AliveBotCastle()) AutoCommandWake(*stage, *castle);
    }
}

// Chooses the bot's army state in order of urgency: a threat near the castle comes first, then the
// balance of strength decides between attack and defence. If no branch applies, the standing order
// is left as it is.
void BattlefieldController::AutoCommandWake(const StageScenarioScriptableObject& stage, Castle& castle) {
    TeamManager* bot = BotTeamManager.Get();
    TeamManager* player = PlayerTeamManager.Get();
    if (!bot || !player) return;
    // The floor of 1 keeps the ratios finite when an army is empty.
    const double botStrength = std::max(1.0, static_cast<double>(bot->AllTroopsStrength()));
    const double playerStrength = std::max(1.0, static_cast<double>(player->AllTroopsStrength()));
    const double x = ExchangeRatio();
    const double def = stage.powerDiffThresholdToDef;
    const double atk = stage.powerDiffThresholdToAtk;

    // An attacking player is noticed at twice the distance, which gives the bot time to dig in
    // before the army arrives.
    const float radius = player->CurrentArmyState == ArmyState::Attack ? 15.0f : 7.5f;
    UnitManager::FindTroopsQuick(&castle, castle.Position(), radius, FindTeamFilt::Enemy, 0, 0.0f, threatScratch);
    double threatStrength = 0.0;
    for (const Troop* t : threatScratch) threatStrength += t->EstimatedStrength();
    // Troops of no strength are no threat.
    if (threatStrength > 0.0 && (botStrength / threatStrength < def || x < def * 0.5)) {
        // With def at 0.8, a bot strength of 300 against a threat of 500 gives 0.6 and digs in; so
        // does an exchange ratio below 0.4. The push time is not reset here, so a push that came
        // due meanwhile can start as soon as the threat is gone.
        bot->SetArmyState(ArmyState::Entrench, false);
        return;
    }

    // With atk at 1.5 and def at 0.7, strengths of 600 to 400 give 1.5 and allow a push, 200 to
    // 400 give 0.5 and call for defence, and values between them keep the current order apart from
    // leaving Entrench.
    const double ratio = botStrength / playerStrength;
    if (ratio >= atk) {
        if (Now() >= nextPushTime) {
            ResetPushTime(stage);
            bot->SetArmyState(ArmyState::Attack, false);
            // Clearing both counters makes the exchange ratio judge this push alone and not the
            // fights before it.
            bot->ClearTroopsDamageCounter();
            player->ClearTroopsDamageCounter();
        } else if (x < 0.1) {
            // Strong enough but not yet due: a lost trade calls the army back without touching the
            // push time.
            bot->SetArmyState(ArmyState::Defense, false);
        }
    } else if (x < 0.1 || ratio < def) {
        // The push time starts again on each wake spent here, so a bot that recovers still waits a
        // full interval before it attacks.
        ResetPushTime(stage);
        bot->SetArmyState(ArmyState::Defense, false);
    } else if (bot->CurrentArmyState == ArmyState::Entrench) {
        // Reached when no threat holds and the balance is even. Only Entrench is lifted, so a push
        // already under way goes on.
        bot->SetArmyState(ArmyState::Defense, false);
    }
}

// ---- waves ----

bool BattlefieldController::AllGone(const std::vector<engine::PooledHandle<Troop>>& troops) {
    return std::none_of(troops.begin(), troops.end(), [](const engine::PooledHandle<Troop>& h) {
        const Troop* t = h.Get();
        return t && t->IsAlive();
    });
}

// Puts the troop 2 to 6 units to the positive x side of the team's position and up to 2 units
// either way along z.
Troop* BattlefieldController::SpawnWaveTroop(const WaveScenario& wave, AllTroopName name) {
    UnitManager* units = UnitManager::Instance();
    TeamManager* bot = BotTeamManager.Get();
    if (!units || !bot) return nullptr;
    const engine::Vector3 anchor = bot->transform().position();
    const float right = 2.0f + 4.0f * Draw();
    const float forward = -2.0f + 4.0f * Draw();
    const engine::Vector3 position = anchor + engine::Vector3(1, 0, 0) * right + engine::Vector3(0, 0, 1) * forward;
    std::array<std::int32_t, 3> talents{};
    // The wave's rate is a percentage: 30 becomes 0.3. The same fraction decides on talents here
    // and is also handed to the spawn call.
    const float chance = wave.mutationRate100 / 100.0f;
    if (Draw() < chance) talents = RandomTalents();
    return units->SpawnTroop(ToString(name), BOT_TEAM, position,
                             engine::Quaternion::LookRotation(TeamDirection(BOT_TEAM)), talents,
                             static_cast<std::int32_t>(TroopClothSets::None), {}, chance, true, false);
}

// Sends the stage's waves in their written order, with the delays counted from step to step. With
// an enemy castle the routine ends after the last push; without one, clearing all the wave troops
// wins the battle.
engine::Routine BattlefieldController::StageSpawnWaves() {
    const std::shared_ptr<const StageScenarioScriptableObject> stage = stageData;
    allWavesSent = false;
    waveTroops.clear();
    if (!stage) co_return;
    TeamManager* botAtStart = BotTeamManager.Get();
    // Read once at the start, so a castle that falls while waves are still coming does not switch
    // the stage to the rule that clearing them wins.
    const bool hasCastle = botAtStart && botAtStart->MainCastle();
    for (const WaveScenario& wave : stage->waveScenarios) {
        co_await engine::WaitForSeconds(wave.delayedSpawnTime);
        // Only this wave's warriors are placed in formation, while waveTroops gathers the
        // survivors of all waves for the push orders and the final check.
        waveWarriors.clear();
        for (AllTroopName name : wave.troops) {
            // A troop that could not be spawned is skipped: it counts as gone.
            if (Troop* troop = SpawnWaveTroop(wave, name)) {
                std::erase_if(waveTroops, [](const engine::PooledHandle<Troop>& h) {
                    const Troop* t = h.Get();
                    return !t || !t->IsAlive();
                });
                waveTroops.emplace_back(troop);
                troop->SetCurrentBehaviour(TroopBehaviours::Defense);
                if (auto* warrior = dynamic_cast<TroopWarrior*>(troop)) waveWarriors.emplace_back(warrior);
            } else {
                Log::Warning("[Battle] wave troop " + ToString(name) + " could not be spawned; skipped");
            }
            co_await engine::WaitForSeconds(0.25 + 0.25 * Draw());
            // With a castle present, this routine leaves the placing of warriors alone.
            if (!hasCastle)
                if (IFormationGrid* grid = GetFormationGrid(BOT_TEAM)) grid->CalculateWarriorsDefPos(waveWarriors);
        }
        co_await engine::WaitForSeconds(wave.delayedPushTime);
        for (const engine::PooledHandle<Troop>& h : waveTroops)
            if (Troop* t = h.Get(); t && t->IsAlive()) t->SetCurrentBehaviour(TroopBehaviours::Attack);
    }
    allWavesSent = true;
    if (hasCastle) co_return;
    if (stage->waveScenarios.empty())
        Log::Warning("[Battle] the stage has neither an enemy castle nor waves: it is won at once");
    std::function<bool()> cleared = [this] { return AllGone(waveTroops); };
    co_await engine::WaitUntil(cleared);
    ShowFinishResult(true);
}

// ---- bosses ----

engine::Routine BattlefieldController::IESpawnBossEnemy(int bossIndex) {
    const std::shared_ptr<const StageScenarioScriptableObject> stage = stageData;
    // An index with no matching record ends the routine without a boss.
    if (!stage || bossIndex < 0 || static_cast<std::size_t>(bossIndex) >= stage->battleBosses.size()) co_return;
    // The reference stays valid through the wait because the local stage pointer shares ownership
    // of the asset.
    const LateGameBoss& boss = stage->battleBosses[static_cast<std::size_t>(bossIndex)];
    co_await engine::WaitForSeconds(boss.delayedSpawnTime);
    // Looked up after the delay and not before it, since either may be gone by the time the boss
    // is due.
    UnitManager* units = UnitManager::Instance();
    TeamManager* bot = BotTeamManager.Get();
    if (!units || !bot) co_return;
    Troop* troop = units->SpawnTroopStandard(ToString(boss.troopName), BOT_TEAM, bot->GetSpawnPos(),
                                             bot->transform().rotation(), boss.battleStats, {},
                                             static_cast<std::int32_t>(boss.artifact),
                                             static_cast<float>(boss.autoSpeelChance), TroopEnamelStyle::None,
                                             boss.applySkinArtifact, true);
    if (!troop) {
        Log::Warning("[Battle] battle boss " + ToString(boss.troopName) + " could not be spawned");
        co_return;
    }
    troop->MutationNotEvadeRate = boss.mutationNotEvadeRate;
    troop->SetPriorityUnit(boss.priorityDetectEnemy);
    bot->RegisterTroop(troop);
}

// Also true before SpawnBossNow has put anyone in the list, so on its own it does not show that
// the bosses have come and been beaten.
bool BattlefieldController::AllLateBossesDead() const { return AllGone(lateBosses); }

// Brings in all late bosses at once and returns true if at least one appeared. A boss that fails
// to spawn is skipped. The survivors walk a short way out, nearby enemies are knocked down, and a
// delayed routine sends the bosses to attack.
bool BattlefieldController::SpawnBossNow() {
    const StageScenarioScriptableObject* stage = StageData();
    UnitManager* units = UnitManager::Instance();
    TeamManager* bot = BotTeamManager.Get();
    if (!stage || stage->bosses.empty() || !units || !bot) return false;
    Castle* castle = bot->MainCastle();
    const engine::Vector3 anchor = bot->transform().position();
    // The first boss that really spawned is named as the source of the knockdown below, and it
    // also decides the return value.
    Troop* first = nullptr;
    for (const LateGameBoss& boss : stage->bosses) {
        const float radius = castle ? castle->ColliderRadius() : 1.0f;
        // With a castle the bosses start at random points around it; without one they all start at
        // the team's own position.
        const engine::Vector3 position = castle ? castle->RandomPosAroundMe(radius, engine::Vector3::zero) : anchor;
        Troop* troop = units->SpawnTroopStandard(ToString(boss.troopName), BOT_TEAM, position,
                                                 bot->transform().rotation(), boss.battleStats, {},
                                                 static_cast<std::int32_t>(boss.artifact),
                                                 static_cast<float>(boss.autoSpeelChance), TroopEnamelStyle::None,
                                                 true, false);
        if (!troop) {
            Log::Warning("[Battle] late boss " + ToString(boss.troopName) + " could not be spawned; skipped");
            continue;
        }
        if (!first) first = troop;
        lateBosses.emplace_back(troop);
        const engine::Vector3 ahead = castle ? castle->transform().forward() : TeamDirection(BOT_TEAM);
        const engine::Vector3 walkTo =
            castle ? castle->RandomPosAroundMe(radius, ahead) : anchor + ahead;
        troop->MoveToPosition(walkTo, 0.1f);
    }
    if (!first) return false;
    // Done only once a boss is on the field, so a failed spawn leaves the player's troops
    // standing.
    UnitManager::FindTroopsQuick(BOT_TEAM, anchor, 14.0f, FindTeamFilt::Enemy, 0, threatScratch);
    for (Troop* t : threatScratch) t->TakeStatus(first, TroopStatus::Fall, 0.0f);
    // The effect comes from the first record of the list, even when that boss was one of those
    // skipped.
    const std::string& reveal = stage->bosses.front().vfxReveal;
    if (!reveal.empty())
        if (VisualFXManager* fx = VisualFXManager::Instance())
            fx->SpawnVisualFX(reveal, nullptr, anchor, engine::Quaternion::identity, 0.0f);
    StartCoroutine(IELateBossesAttack());
    return true;
}

// Gives the bosses 1 to 2 seconds to walk out before they fight. Those that died or left in that
// time are passed over.
engine::Routine BattlefieldController::IELateBossesAttack() {
    co_await engine::WaitForSeconds(1.0 + Draw());
    for (const engine::PooledHandle<Troop>& h : lateBosses)
        if (Troop* t = h.Get(); t && t->IsAlive()) t->SetCurrentBehaviour(TroopBehaviours::Attack);
}

// ---- the castle's reinforcement ----

void BattlefieldController::ArmReinforcement(const StageScenarioScriptableObject& stage, Castle& castle) {
    // A stage with no reinforcement counts as already used, which makes the damage handler return
    // at its first test.
    reinforcementUsed = stage.botReinforcementTroops.empty();
    // The reinforcement comes when the castle is down to between 40 and 60 percent of its base hit
    // points, drawn once when armed.
    reinforcementThreshold = 0.4f + 0.2f * Draw();
    reinforcementCastle.Reset(&castle);
    if (!castleDamageHook)
        castleDamageHook = UnitCallback<Unit*, float>::Handler::Bind(this, &BattlefieldController::OnBotCastleTakeDamage);
    // Removing first leaves a single registration if the same castle is armed again.
    castle.CbOnTakeDamage.Remove(castleDamageHook);
    castle.CbOnTakeDamage.Add(castleDamageHook);
}

// Runs on each hit the castle takes and acts once, on the first that brings it to the threshold.
// It then shields the castle, spawns the listed troops and starts the routines that walk them out
// and hide the castle.
void BattlefieldController::OnBotCastleTakeDamage(Unit*, float) {
    Castle* castle = reinforcementCastle.Get();
    const StageScenarioScriptableObject* stage = StageData();
    if (reinforcementUsed || !castle || !stage || !castle->IsAlive()) return;
    const float base = castle->BaseBattleStats().hitPoint;
    // A castle of no hit points has no fraction to fall below.
    if (base <= 0.0f) return;
    // With a threshold of 0.5 and 1000 base hit points, 520 left returns here, while exactly 500
    // goes on.
    if (reinforcementThreshold < castle->RuntimeBattleStats().hitPoint / base) return;
    // Set before the buff and the spawns, so a further hit during them cannot start a second
    // reinforcement.
    reinforcementUsed = true;
    castle->TakeSpellBuff(TroopSpellBuff::BlockDmgPercent, 100.0f, true, 5.0f);
    reinforcementTroops.clear();
    if (TeamManager* bot = BotTeamManager.Get())
        for (AllTroopName name : stage->botReinforcementTroops) {
            if (Troop* troop = bot->SpawnTroop(name, false)) reinforcementTroops.emplace_back(troop);
            else Log::Warning("[Battle] reinforcement troop " + ToString(name) + " could not be spawned; skipped");
        }
    // Called even if no troop could be spawned; the hiding routine then finds the list gone and
    // leaves the castle in view.
    BotCastleVisible();
}

void BattlefieldController::BotCastleVisible() {
    for (const engine::PooledHandle<Troop>& h : reinforcementTroops) StartCoroutine(WalkSomeStepAndAtk(h));
    StartCoroutine(IEBotCastleVisible(5.0f));
}

// Hides the castle after half the given time, so 5 means 2.5 seconds, and shows it again once the
// reinforcement is gone. The castle is fetched anew after each wait because it may have vanished.
engine::Routine BattlefieldController::IEBotCastleVisible(float duration) {
    co_await engine::WaitForSeconds(duration * 0.5);
    // Troops that died, left the field or never came count as gone, so the castle cannot stay
    // hidden for good.
    if (AllGone(reinforcementTroops)) co_return;
    if (Castle* castle = reinforcementCastle.Get()) castle->SetVisible(false);
    std::function<bool()> gone = [this] { return AllGone(reinforcementTroops); };
    co_await engine::WaitUntil(gone);
    if (Castle* castle = reinforcementCastle.Get()) castle->SetVisible(true);
}

// The handle is taken by value because the routine goes on after the loop that started it has
// ended. The troop is fetched again after each frame, as it may die or leave on the way.
engine::Routine BattlefieldController::WalkSomeStepAndAtk(engine::PooledHandle<Troop> troop) {
    Troop* t = troop.Get();
    Castle* castle = reinforcementCastle.Get();
    if (!t) co_return;
    const engine::Vector3 forward = castle ? castle->transform().forward() : TeamDirection(BOT_TEAM);
    // The goal lies 4 to 7 units ahead of where the troop stands.
    engine::Vector3 target = t->Position() + forward * (4.0f + 3.0f * Draw());
    // Ranged troops get a new z of 2 to 5 units from the zero line, on the side where the goal
    // already lay: a goal at z -6.3 with a draw of 0.5 becomes -3.5. A z of exactly 0 goes to the
    // positive side.
    if (t->IsRanged()) {
        const float z = 2.0f + 3.0f * Draw();
        target.z = target.z < 0.0f ? -z : z;
    }
    // The point can lie inside the castle's walls: a troop that cannot get there attacks from
    // where it stands once the walk has taken well longer than it needs.
    const double giveUp = Now() + engine::Vector3::Distance(t->Position(), target) / std::max(0.5f, t->MovementSpeed()) + 3.0;
    // The limit is the travel time plus 3 seconds: 6 units at speed 2 allow 6 seconds. Speeds
    // under 0.5 count as 0.5, so a troop that stands still cannot cause a division by zero or an
    // endless walk.
    while (Now() < giveUp) {
        t = troop.Get();
        if (!t || !t->IsAlive()) co_return;
        if (t->MoveToPosition(target, 0.1f)) break;
        co_await engine::NextFrame();
    }
    t = troop.Get();
    if (!t || !t->IsAlive()) co_return;
    // Reached both on arrival and when the time is up, so a living troop ends in attack either
    // way.
    t->SetCurrentBehaviour(TroopBehaviours::Attack);
}
