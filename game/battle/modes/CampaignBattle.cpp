// A campaign stage: its set-up, the computer opponent (production, army orders, waves, bosses and
// the castle's one-time reinforcement) and its end, which pays the reward and writes the record.
#include "game/battle/modes/CampaignBattle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Serializer.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/abilities/VisualFXManager.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/CharacterDataSet.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/MapUserRomaingData.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/defs/ItemType.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/frame/SceneNameConstants.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/online/GameRemoteConfig.h"
#include "game/online/GameServicesWrapper.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

namespace {

// The clock behind the order, push and walking deadlines in this file; they can be compared
// because they all use it.
double Now() { return engine::Time::time(); }

// Three levels, each 1 or 2.
std::array<std::int32_t, 3> RandomTalents() {
    std::array<std::int32_t, 3> levels{};
    for (std::int32_t& l : levels) l = engine::Random::Range(1, 3);
    return levels;
}

// Production waits once the castle's population reaches this: 49 still lets an order through, 50
// does not.
constexpr std::int32_t kPopulationCap = 50;

constexpr const char* kChapter1Board = "Story Mode Chapter 1";
constexpr const char* kChapter2Board = "Story Mode Chapter 2";

// The name is handed to SpawnGod as it stands. A god outside these three gives an empty name.
const char* GodName(AllGodsName god) {
    switch (god) {
    case AllGodsName::Hermes: return "Hermes";
    case AllGodsName::Achiles: return "Achiles";
    case AllGodsName::Zeus: return "Zeus";
    default: return "";
    }
}

std::string Upper(std::string text) {
    // The detour through unsigned char is needed because toupper is undefined for negative values,
    // which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A reward comes from the stage record and the play count; whatever they hold, a win never
// takes anything away.
CampaignRewardData PaidReward(CampaignRewardData reward) {
    reward.Gold = std::max(0, reward.Gold);
    reward.Exp = std::max(0, reward.Exp);
    reward.Star = std::max(0, reward.Star);
    return reward;
}



}  // namespace

// ---- opening ----

void CampaignBattle::Start(int stageIndex) {
    BattlefieldUIController* ui = battle.UiController();
    // The campaign pays its coins at the end, so the counter for picked-up gold is hidden.
    if (engine::Text* golds = ui ? ui->textPickedGolds.Get() : nullptr) golds->gameObject()->SetActive(false);
    // The check right below relies on the set-up routine having loaded the record before
    // StartCoroutine returns, which holds because loading comes before its first wait.
    battle.StartCoroutine(battle.LoadStageContext(stageIndex));
    if (!battle.stageData) return;  // already on the way back to the menu
    char name[16];
    // Pads to two digits, so style 3 gives "Level_03".
    std::snprintf(name, sizeof name, "Level_%02d", static_cast<int>(battle.stageData->environmentStyle));
    battle.StartCoroutine(battle.LoadStageScene(name));
    GameAnalytics::Instance().LevelStart(
        AnalyticsConstants::GetStageName(BattlefieldController::StageIndex, BattlefieldController::DifficultyIndex));
}

// ---- set-up ----

engine::Routine CampaignBattle::LoadStageContext(int index) {
    // Sets the battle up in a fixed order, with StepDone marking each stage of it. The opponent
    // comes after the intro, so nothing of the bot acts while the player is still reading.
    const std::string path = PathObjectConstants::GetCampaignStage(battle.DifficultyType(), index);
    // Stage numbers start at 1. A lower number or an empty path leaves no record, and the battle
    // goes back to the menu.
    if (index >= 1 && !path.empty())
        battle.stageData = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(path, true);
    else
        battle.stageData = nullptr;
    if (!battle.stageData) {
        battle.AbortToMenu("[Battle] stage record missing: " + path, "STAGE_RECORD_MISSING");
        co_return;
    }
    // The routine keeps its own share of the record, so it stays valid across the intro even if
    // the controller lets go of it.
    const std::shared_ptr<const StageScenarioScriptableObject> stage = battle.stageData;
    Log::Info("Loaded stage name: " + path + ":\n" + engine::JsonRecord::ToText(*stage));
    battle.StepDone("stage record");

    // A default food stock of 0 still makes the first flag true; just a negative stock makes it
    // false.
    battle.SpawnDeadDeer(stage->playerDefaultFoods >= 0, !stage->castleTemplate.empty());
    battle.StepDone("dead deer");

    TeamManager* player = battle.PlayerTeamManager.Get();
    TeamManager* bot = battle.BotTeamManager.Get();
    BattlefieldUIController* ui = battle.UiController();
    battle.InitializePlayerCastle(stage->playerAlterCastle.empty() ? "OstrelHorse" : stage->playerAlterCastle,
                           stage->playerDefaultFoods);
    battle.StepDone("player castle");

    battle.StepDone("army-order buttons");

    battle.SpawnPlayerTroops(stage->playerDefaultTroops);
    battle.StepDone("player troops");

    // Has to come after the player castle is made. The bar looks for the castle once, as soon as
    // it has a team, and would hide its texts for good if it found none.
    if (ui && ui->spawnUIGroup) ui->spawnUIGroup->SetTargetTeam(player);
    battle.StepDone("spawn bar");

    // With no castle to lose, defeat depends on the default troops: each one reports its fall, and
    // the last one down ends the battle.
    if (player && !player->MainCastle())
        for (const auto& handle : battle.defaultTroops)
            if (Troop* troop = handle.Get())
                troop->CbOnHitPointZero.Add(
                    UnitCallback<Unit*>::Handler::Bind(&battle, &BattlefieldController::HandleDefaultTroopFall));
    battle.StepDone("castle-less defeat hooks");

    // The record's header just decides whether an intro is shown. The texts come from keys built
    // with the stage number, such as STORYMODE_3_INTRO_CAP, and the routine waits here until the
    // intro is over.
    if (!stage->introHeader.empty()) {
        const std::string title = ConvertData::ToUpperInvariant(GameLocalize::GetText("STAGE")) + " " +
                                  std::to_string(battle.StageIndex);
        const std::string header = GameLocalize::GetText("STORYMODE_" + std::to_string(index) + "_INTRO_CAP");
        const std::string body = GameLocalize::GetText("STORYMODE_" + std::to_string(index) + "_INTRO_DESC");
        battle.StepDone("intro");
        co_await battle.ShowStageIntro(title, header, body);
    }

    if (stage->playerDefaultGuardian != AllGodsName::None)
        if (UnitManager* units = UnitManager::Instance())
            units->SpawnGod(GodName(stage->playerDefaultGuardian), battle.PLAYER_TEAM,
                            engine::Vector3(-1, 0, 0) * 10.0f);
    battle.StepDone("guardian");

    if (bot) {
        // One record per troop kind, in enum order. A kind the stage does not mention gets a
        // default line with the artifact skin switched off.
        std::vector<UnitRoammingData> records;
        records.reserve(AllTroopNameCount);
        for (std::int32_t i = 0; i < AllTroopNameCount; ++i) {
            UnitRoammingData record;
            record.prefabName = ToString(static_cast<AllTroopName>(i));
            BotTroopSet line;
            line.applySkinArtifact = false;
            for (const BotTroopSet& set : stage->botTroopSet)
                if (static_cast<std::int32_t>(set.troop) == i) {
                    // The first line for a kind counts; later ones for the same kind are ignored
                    // here.
                    line = set;
                    break;
                }
            record.mutationTalentRate = line.mutationTalentRate;
            record.mutationSpellRate = line.mutationSpellRate;
            record.equipedCostume = static_cast<std::int32_t>(line.artifact);
            record.ApplySkinArtifact = line.applySkinArtifact;
            record.PriorityUnitType = line.priorityDetectEnemy;
            records.push_back(std::move(record));
        }
        bot->InitializeUnitsData(std::move(records));
    }
    battle.StepDone("bot records");

    // The kind records are handed over before the castle and the default troops are made.
    if (bot) bot->InitializeCastle(stage->castleTemplate, stage->castleHitPoint, stage->botDefaultFoods, {});
    battle.StepDone("bot castle");

    if (bot)
        for (AllTroopName name : stage->botDefaultTroops) bot->SpawnTroop(name, true);
    battle.StepDone("bot troops");

    // Started after the bot castle exists: production and army orders stop at once without a
    // living castle, and the wave routine notes at its start whether there is one.
    battle.StartCoroutine(StageSpawnNormal());
    battle.StartCoroutine(StageAutoCommand());
    battle.StartCoroutine(StageSpawnWaves());
    battle.StepDone("opponent");

    if (Castle* castle = player ? player->MainCastle() : nullptr)
        castle->CbOnHitPointZero.Add(
            UnitCallback<Unit*>::Handler::Bind(&battle, &BattlefieldController::HandlePlayerCastleFall));
    Castle* botCastle = bot ? bot->MainCastle() : nullptr;
    // A stage without a bot castle has no such hook; it is won through the waves instead.
    if (botCastle)
        botCastle->CbOnHitPointZero.Add(
            UnitCallback<Unit*>::Handler::Bind(&battle, &BattlefieldController::HandleBotCastleFall));
    battle.StepDone("castle hooks");

    // Each boss has its own routine, so the delays run side by side: delays of 30 and 60 seconds
    // bring bosses at 30 and 60, not at 90.
    if (botCastle)
        for (std::size_t i = 0; i < stage->battleBosses.size(); ++i)
            battle.StartCoroutine(IESpawnBossEnemy(static_cast<int>(i)));
    battle.StepDone("battle bosses");
}



// Null when there is no castle or it has fallen. The production and army-order loops use this as
// their stop sign, and fetch it again after each wait because the castle can fall meanwhile.
Castle* CampaignBattle::AliveBotCastle() const {
    TeamManager* bot = battle.BotTeamManager.Get();
    Castle* castle = bot ? bot->MainCastle() : nullptr;
    return castle && castle->IsAlive() && !castle->IsDestroyed() ? castle : nullptr;
}

// ---- production ----

float CampaignBattle::OrderChance(const std::vector<BotTroopSet>& lines, std::span<const std::int32_t> counts,
                                         std::size_t index) {
    // An index outside either list has no chance at all.
    if (index >= lines.size() || index >= counts.size()) return 0.0f;
    int reached = 0;
    double rateSum = 0.0;
    // Lines that have reached their limit pass on the average of their rates to the others. With
    // two full lines of 0.2 and 0.4, a third line of 0.3 gets 0.3 + 0.3 = 0.6. A limit below 1
    // means unlimited, so such a line never counts as full.
    for (std::size_t i = 0; i < lines.size() && i < counts.size(); ++i)
        if (lines[i].spawnLimit >= 1 && counts[i] >= lines[i].spawnLimit) {
            ++reached;
            rateSum += lines[i].spawnRate;
        }
    const BotTroopSet& line = lines[index];
    if (line.spawnLimit > 0 && counts[index] >= line.spawnLimit) return 0.0f;
    const double bonus = reached > 0 ? rateSum / reached : 0.0;
    // The sum is not capped. A result of 1 or more simply makes the order certain, because a draw
    // stays below 1.
    return static_cast<float>(line.spawnRate + bonus);
}

engine::Routine CampaignBattle::StageSpawnNormal() {
    const std::shared_ptr<const StageScenarioScriptableObject> stage = battle.stageData;
    if (!stage) co_return;
    // A random time between the two bounds: with 4 and 10 seconds and a draw of 0.5, the first
    // order is due after 7.
    nextSpawnTime = Now() + stage->spawnFrequencyMinTime +
                    Draw() * std::abs(stage->spawnFrequencyMaxTime - stage->spawnFrequencyMinTime);
    // The reinforcement is armed here, before the first production pass.
    if (Castle* castle = AliveBotCastle()) ArmReinforcement(*stage, *castle);
    // Also true when the castle is gone, since the wait below would otherwise never end.
    std::function<bool()> roomToOrder = [this] {
        Castle* castle = AliveBotCastle();
        return !castle || castle->PopulationCount < kPopulationCap;
    };
    while (AliveBotCastle()) {
        co_await engine::WaitForSeconds(1.0);
        if (!roomToOrder()) co_await engine::WaitUntil(roomToOrder);
        // The wait may have lasted long, so the castle is looked up once more instead of being
        // kept from before.
        if (Castle* castle = AliveBotCastle()) ProductionPass(*stage, *castle);
    }
}

// Walks the stage's lines in order and may place an order for each. Earlier lines get the first
// try.
void CampaignBattle::ProductionPass(const StageScenarioScriptableObject& stage, Castle& castle) {
    const std::vector<BotTroopSet>& lines = stage.botTroopSet;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Checked per line and not once per pass: an order moves the time forward, and the
        // remaining lines then usually have to wait for a later pass.
        if (Now() < nextSpawnTime) return;
        // Counted again per line: an order placed by an earlier line changes the counts.
        lineCounts.resize(lines.size());
        for (std::size_t j = 0; j < lines.size(); ++j) lineCounts[j] = castle.CountTroopsByName(lines[j].troop, true);
        const BotTroopSet& line = lines[i];
        // A limit of 0 or less means no limit. A full line is skipped before anything is drawn for
        // it.
        const bool eligible = line.spawnLimit <= 0 || lineCounts[i] < line.spawnLimit;
        if (!eligible || !(Draw() < OrderChance(lines, lineCounts, i))) continue;
        const CharacterDataSet config = GameDataUtility::LoadCharactersConfig(ToString(line.troop));
        // Copied out so that the callback below holds plain numbers and does not depend on the
        // stage record, as it may run after this pass.
        const float spellRate = line.mutationSpellRate;
        const float talentRate = line.mutationTalentRate;
        // A refused order (food short) still waits for the next order time, as a player would.
        castle.OrderSpawn(line.troop, config.hudStats.preparingDuration, config.hudStats.foodCost,
                          config.hudStats.populationSlots, [spellRate, talentRate](Troop* troop) {
                              // The cast gives null for a missing troop as well as for one that is
                              // no warrior, so this covers both.
                              if (!dynamic_cast<TroopWarrior*>(troop)) return;
                              // Two separate draws: a warrior can get the spell chance, the
                              // talents, both or neither.
                              if (Draw() < spellRate) troop->SpellCastChance = 1.0f;
                              if (Draw() < talentRate) {
                                  const auto levels = RandomTalents();
                                  troop->SetTalentsLevel(levels);
                              }
                          });
        // Counted from now, not from the time that was due, so a late pass does not lead to a
        // burst of orders.
        nextSpawnTime = Now() + stage.spawnFrequencyMinTime +
                        Draw() * std::abs(stage.spawnFrequencyMaxTime - stage.spawnFrequencyMinTime);
    }
}

// ---- army orders ----

void CampaignBattle::ResetPushTime(const StageScenarioScriptableObject& stage) {
    // The next push falls at random between the two bounds: with 20 and 40 seconds and a draw of
    // 0.25, it comes 25 seconds from now.
    nextPushTime = Now() + stage.attackFrequencyMinTime +
                   Draw() * std::abs(stage.attackFrequencyMaxTime - stage.attackFrequencyMinTime);
}

double CampaignBattle::ExchangeRatio() const {
    const TeamManager* bot = battle.BotTeamManager.Get();
    const TeamManager* player = battle.PlayerTeamManager.Get();
    // 0.5 is the neutral answer when a side is missing: it lies above the 0.1 at which the bot
    // falls back.
    if (!bot || !player) return 0.5;
    // What the player's troops have taken is what the bot has dealt, and the other way round.
    const double dealt = player->AllTroopsDamageTaken();
    const double taken = bot->AllTroopsDamageTaken();
    // Up to 100 damage on either side says too little about the trade, so the neutral value is
    // kept. This also rules out a division by zero.
    if (dealt <= 100.0 || taken <= 100.0) return 0.5;
    // What the bot deals over what it takes: low means it is losing the trade.
    return dealt / taken;
}

// Decides about once a second for as long as the bot castle and the player's team exist.
engine::Routine CampaignBattle::StageAutoCommand() {
    const std::shared_ptr<const StageScenarioScriptableObject> stage = battle.stageData;
    if (!stage) co_return;
    ResetPushTime(*stage);
    while (AliveBotCastle() && battle.PlayerTeamManager.Get()) {
        co_await engine::WaitForSeconds(1.0);
        if (Castle* castle = AliveBotCastle()) AutoCommandWake(*stage, *castle);
    }
}

// Picks the bot's army state from three questions in this order: is the castle threatened, is the
// bot strong enough to push, and is it weak or losing the trade. An earlier answer hides the later
// ones.
void CampaignBattle::AutoCommandWake(const StageScenarioScriptableObject& stage, Castle& castle) {
    TeamManager* bot = battle.BotTeamManager.Get();
    TeamManager* player = battle.PlayerTeamManager.Get();
    if (!bot || !player) return;
    // At least 1, so that a side without troops does not cause a division by zero.
    const double botStrength = std::max(1.0, static_cast<double>(bot->AllTroopsStrength()));
    const double playerStrength = std::max(1.0, static_cast<double>(player->AllTroopsStrength()));
    const double x = ExchangeRatio();
    const double def = stage.powerDiffThresholdToDef;
    const double atk = stage.powerDiffThresholdToAtk;

    // The bot looks twice as far around its castle while the player's army is attacking.
    const float radius = player->CurrentArmyState == ArmyState::Attack ? 15.0f : 7.5f;
    UnitManager::FindTroopsQuick(&castle, castle.Position(), radius, FindTeamFilt::Enemy, 0, 0.0f, threatScratch);
    // Adds up the player's troops near the castle. The scratch list is a member reused by several
    // searches, so its content is good just until the next one.
    double threatStrength = 0.0;
    for (const Troop* t : threatScratch) threatStrength += t->EstimatedStrength();
    // Troops of no strength are no threat.
    if (threatStrength > 0.0 && (botStrength / threatStrength < def || x < def * 0.5)) {
        // With a defence threshold of 1.5, a bot of 120 facing a threat of 100 has 1.2 and
        // entrenches. The push time is left alone, so a push that is already due can follow as
        // soon as the threat is gone.
        bot->SetArmyState(ArmyState::Entrench, false);
        return;
    }

    const double ratio = botStrength / playerStrength;
    // With an attack threshold of 1.5, 300 against 150 gives 2 and the bot may push.
    if (ratio >= atk) {
        if (Now() >= nextPushTime) {
            // The next push is timed from the start of this one.
            ResetPushTime(stage);
            bot->SetArmyState(ArmyState::Attack, false);
            // Both counters restart with the push, so the trade is judged on this attack alone and
            // stays neutral until both sides have taken more than 100 again.
            bot->ClearTroopsDamageCounter();
            player->ClearTroopsDamageCounter();
        } else if (x < 0.1) {
            // Strong enough but dealing less than a tenth of what it takes: the army is pulled
            // back until the next push is due.
            bot->SetArmyState(ArmyState::Defense, false);
        }
    } else if (x < 0.1 || ratio < def) {
        // Moved on at every wake while the bot is weak, so after recovering it has to wait a full
        // interval before it pushes.
        ResetPushTime(stage);
        bot->SetArmyState(ArmyState::Defense, false);
    } else if (bot->CurrentArmyState == ArmyState::Entrench) {
        // Neither strong nor weak: just the entrenchment is lifted, and a running attack goes on.
        bot->SetArmyState(ArmyState::Defense, false);
    }
}

// ---- waves ----

Troop* CampaignBattle::SpawnWaveTroop(const WaveScenario& wave, AllTroopName name) {
    UnitManager* units = UnitManager::Instance();
    TeamManager* bot = battle.BotTeamManager.Get();
    // Null tells the wave routine to skip this troop.
    if (!units || !bot) return nullptr;
    const engine::Vector3 anchor = bot->transform().position();
    // Scatters the troops beside the team's position: 2 to 6 units along world x and 2 either way
    // along world z, so they do not appear on one spot.
    const float right = 2.0f + 4.0f * Draw();
    const float forward = -2.0f + 4.0f * Draw();
    const engine::Vector3 position = anchor + engine::Vector3(1, 0, 0) * right + engine::Vector3(0, 0, 1) * forward;
    std::array<std::int32_t, 3> talents{};
    // The rate is in percent, so 25 becomes 0.25. The same chance decides on the talents here and
    // is also passed on to the spawn.
    const float chance = wave.mutationRate100 / 100.0f;
    if (Draw() < chance) talents = RandomTalents();
    return units->SpawnTroop(ToString(name), battle.BOT_TEAM, position,
                             engine::Quaternion::LookRotation(battle.TeamDirection(battle.BOT_TEAM)), talents,
                             static_cast<std::int32_t>(TroopClothSets::None), {}, chance, true, false);
}

// Sends the waves one after another: wait, spawn troop by troop, hold, then attack. On a stage
// without a bot castle the routine then waits for the field to be cleared and declares the win.
engine::Routine CampaignBattle::StageSpawnWaves() {
    const std::shared_ptr<const StageScenarioScriptableObject> stage = battle.stageData;
    // Reset before the early return, so nothing is left over from an earlier run.
    allWavesSent = false;
    waveTroops.clear();
    if (!stage) co_return;
    TeamManager* botAtStart = battle.BotTeamManager.Get();
    // Noted once at the start, so a castle that falls during the waves does not turn the stage
    // into one won by clearing them.
    const bool hasCastle = botAtStart && botAtStart->MainCastle();
    for (const WaveScenario& wave : stage->waveScenarios) {
        co_await engine::WaitForSeconds(wave.delayedSpawnTime);
        // Warriors are gathered per wave for the formation, while waveTroops carries the survivors
        // of earlier waves along.
        waveWarriors.clear();
        for (AllTroopName name : wave.troops) {
            // A troop that could not be spawned is skipped: it counts as gone.
            if (Troop* troop = SpawnWaveTroop(wave, name)) {
                // Fallen troops are dropped before each addition, so the list does not grow with
                // every wave.
                std::erase_if(waveTroops, [](const engine::PooledHandle<Troop>& h) {
                    const Troop* t = h.Get();
                    return !t || !t->IsAlive();
                });
                waveTroops.emplace_back(troop);
                // Held back until the whole wave is there and its push delay has passed.
                troop->SetCurrentBehaviour(TroopBehaviours::Defense);
                if (auto* warrior = dynamic_cast<TroopWarrior*>(troop)) waveWarriors.emplace_back(warrior);
            } else {
                Log::Warning("[Battle] wave troop " + ToString(name) + " could not be spawned; skipped");
            }
            // A quarter to half a second between troops, so a wave does not appear all at once.
            co_await engine::WaitForSeconds(0.25 + 0.25 * Draw());
            if (!hasCastle)
                if (IFormationGrid* grid = battle.GetFormationGrid(battle.BOT_TEAM)) grid->CalculateWarriorsDefPos(waveWarriors);
        }
        co_await engine::WaitForSeconds(wave.delayedPushTime);
        // This goes over every survivor, so troops of earlier waves are sent forward again as
        // well.
        for (const engine::PooledHandle<Troop>& h : waveTroops)
            if (Troop* t = h.Get(); t && t->IsAlive()) t->SetCurrentBehaviour(TroopBehaviours::Attack);
    }
    allWavesSent = true;
    // With a castle on the field, the win comes from its fall and not from here.
    if (hasCastle) co_return;
    if (stage->waveScenarios.empty())
        Log::Warning("[Battle] the stage has neither an enemy castle nor waves: it is won at once");
    // Looks at the survivors of all waves, and is true at once if none was ever spawned.
    std::function<bool()> cleared = [this] { return AllGone(waveTroops); };
    co_await engine::WaitUntil(cleared);
    // The win stops the battle's routines, this one included, so it has to stay the last step.
    Finish(true);
}

// ---- bosses ----

engine::Routine CampaignBattle::IESpawnBossEnemy(int bossIndex) {
    const std::shared_ptr<const StageScenarioScriptableObject> stage = battle.stageData;
    if (!stage || bossIndex < 0 || static_cast<std::size_t>(bossIndex) >= stage->battleBosses.size()) co_return;
    // A reference into the record; the routine's own share of the stage keeps it valid through the
    // delay.
    const LateGameBoss& boss = stage->battleBosses[static_cast<std::size_t>(bossIndex)];
    co_await engine::WaitForSeconds(boss.delayedSpawnTime);
    // Looked up after the delay, because either may have gone in the meantime.
    UnitManager* units = UnitManager::Instance();
    TeamManager* bot = battle.BotTeamManager.Get();
    if (!units || !bot) co_return;
    Troop* troop = units->SpawnTroopStandard(ToString(boss.troopName), battle.BOT_TEAM, bot->GetSpawnPos(),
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
    // The boss goes to the team and not into lateBosses, so the win after the castle's fall does
    // not wait for it.
    bot->RegisterTroop(troop);
}

// True as well when no late boss was spawned.
bool CampaignBattle::AllLateBossesDead() const { return AllGone(lateBosses); }

// Brings the late bosses out where the castle stood, knocks down the player's troops around it and
// lets the bosses attack after a short walk. False means that no boss came, and the caller then
// ends the battle as won.
bool CampaignBattle::SpawnBossNow() {
    const StageScenarioScriptableObject* stage = battle.StageData();
    UnitManager* units = UnitManager::Instance();
    TeamManager* bot = battle.BotTeamManager.Get();
    if (!stage || stage->bosses.empty() || !units || !bot) return false;
    // May be null; the positions below then fall back on the team's own place and direction.
    Castle* castle = bot->MainCastle();
    const engine::Vector3 anchor = bot->transform().position();
    Troop* first = nullptr;
    for (const LateGameBoss& boss : stage->bosses) {
        const float radius = castle ? castle->ColliderRadius() : 1.0f;
        const engine::Vector3 position = castle ? castle->RandomPosAroundMe(radius, engine::Vector3::zero) : anchor;
        Troop* troop = units->SpawnTroopStandard(ToString(boss.troopName), battle.BOT_TEAM, position,
                                                 bot->transform().rotation(), boss.battleStats, {},
                                                 static_cast<std::int32_t>(boss.artifact),
                                                 static_cast<float>(boss.autoSpeelChance), TroopEnamelStyle::None,
                                                 true, false);
        if (!troop) {
            Log::Warning("[Battle] late boss " + ToString(boss.troopName) + " could not be spawned; skipped");
            continue;
        }
        // The first boss that really came is named as the source of the knock-down below.
        if (!first) first = troop;
        lateBosses.emplace_back(troop);
        const engine::Vector3 ahead = castle ? castle->transform().forward() : battle.TeamDirection(battle.BOT_TEAM);
        // Each boss first steps out in the castle's forward direction; the attack order follows in
        // IELateBossesAttack.
        const engine::Vector3 walkTo =
            castle ? castle->RandomPosAroundMe(radius, ahead) : anchor + ahead;
        troop->MoveToPosition(walkTo, 0.1f);
    }
    if (!first) return false;
    UnitManager::FindTroopsQuick(battle.BOT_TEAM, anchor, 14.0f, FindTeamFilt::Enemy, 0, threatScratch);
    // Works on the player's troops within 14 units of the team's position.
    for (Troop* t : threatScratch) t->TakeStatus(first, TroopStatus::Fall, 0.0f);
    // One effect for the whole group, taken from the first boss in the record.
    const std::string& reveal = stage->bosses.front().vfxReveal;
    if (!reveal.empty())
        if (VisualFXManager* fx = VisualFXManager::Instance())
            fx->SpawnVisualFX(reveal, nullptr, anchor, engine::Quaternion::identity, 0.0f);
    battle.StartCoroutine(IELateBossesAttack());
    return true;
}

engine::Routine CampaignBattle::IELateBossesAttack() {
    // One to two seconds, which leaves the bosses time for their first steps.
    co_await engine::WaitForSeconds(1.0 + Draw());
    for (const engine::PooledHandle<Troop>& h : lateBosses)
        if (Troop* t = h.Get(); t && t->IsAlive()) t->SetCurrentBehaviour(TroopBehaviours::Attack);
}

// ---- the castle's reinforcement ----

void CampaignBattle::ArmReinforcement(const StageScenarioScriptableObject& stage, Castle& castle) {
    // With no troops listed, the reinforcement counts as already used and the damage hook has
    // nothing to do.
    reinforcementUsed = stage.botReinforcementTroops.empty();
    // Drawn once per arming: the help comes when the castle is down to somewhere between 40 and 60
    // percent.
    reinforcementThreshold = 0.4f + 0.2f * Draw();
    reinforcementCastle.Reset(&castle);
    // The same hook object is kept, and it is removed before it is added, so arming twice still
    // leaves a single call per hit.
    if (!castleDamageHook)
        castleDamageHook = Hook(this, &CampaignBattle::OnBotCastleTakeDamage, "castle damage");
    castle.CbOnTakeDamage.Remove(castleDamageHook);
    castle.CbOnTakeDamage.Add(castleDamageHook);
}

void CampaignBattle::OnBotCastleTakeDamage(Unit*, float) {
    Castle* castle = reinforcementCastle.Get();
    const StageScenarioScriptableObject* stage = battle.StageData();
    // Runs on every hit to the castle, so the cheap reasons to do nothing come first. A castle
    // that is already dead gets no help.
    if (reinforcementUsed || !castle || !stage || !castle->IsAlive()) return;
    const float base = castle->BaseBattleStats().hitPoint;
    // A castle of no hit points has no fraction to fall below.
    if (base <= 0.0f) return;
    // With a threshold of 0.5 and 1000 base hit points, the castle at 600 goes on alone and at 450
    // calls for help. Exactly 500 is enough.
    if (reinforcementThreshold < castle->RuntimeBattleStats().hitPoint / base) return;
    // Set before anything is spawned, so further hits cannot start a second reinforcement.
    reinforcementUsed = true;
    castle->TakeSpellBuff(TroopSpellBuff::BlockDmgPercent, 100.0f, true, 5.0f);
    reinforcementTroops.clear();
    if (TeamManager* bot = battle.BotTeamManager.Get())
        for (AllTroopName name : stage->botReinforcementTroops) {
            if (Troop* troop = bot->SpawnTroop(name, false)) reinforcementTroops.emplace_back(troop);
            else Log::Warning("[Battle] reinforcement troop " + ToString(name) + " could not be spawned; skipped");
        }
    BotCastleVisible();
}

void CampaignBattle::BotCastleVisible() {
    // Every troop walks in its own routine, so one that is blocked does not hold up the others.
    for (const engine::PooledHandle<Troop>& h : reinforcementTroops) battle.StartCoroutine(WalkSomeStepAndAtk(h));
    battle.StartCoroutine(IEBotCastleVisible(5.0f));
}

engine::Routine CampaignBattle::IEBotCastleVisible(float duration) {
    // Half the given duration: the 5 passed in makes the castle disappear after 2.5 seconds.
    co_await engine::WaitForSeconds(duration * 0.5);
    // Troops that died, left the field or never came count as gone, so the castle cannot stay
    // hidden for good.
    if (AllGone(reinforcementTroops)) co_return;
    if (Castle* castle = reinforcementCastle.Get()) castle->SetVisible(false);
    // Once the last reinforcement is gone, the castle is shown again.
    std::function<bool()> gone = [this] { return AllGone(reinforcementTroops); };
    co_await engine::WaitUntil(gone);
    if (Castle* castle = reinforcementCastle.Get()) castle->SetVisible(true);
}

// The handle is taken by value because the routine lives on across frames, when the list it came
// from may have changed.
engine::Routine CampaignBattle::WalkSomeStepAndAtk(engine::PooledHandle<Troop> troop) {
    Troop* t = troop.Get();
    Castle* castle = reinforcementCastle.Get();
    if (!t) co_return;
    const engine::Vector3 forward = castle ? castle->transform().forward() : battle.TeamDirection(battle.BOT_TEAM);
    // Four to seven units ahead of where the troop stands now.
    engine::Vector3 target = t->Position() + forward * (4.0f + 3.0f * Draw());
    if (t->IsRanged()) {
        const float z = 2.0f + 3.0f * Draw();
        // Ranged troops are moved to between 2 and 5 units from the world's z zero, on the side
        // they were heading for: a target at -6 ends up between -2 and -5.
        target.z = target.z < 0.0f ? -z : z;
    }
    // The point can lie inside the castle's walls: a troop that cannot get there attacks from
    // where it stands once the walk has taken well longer than it needs.
    const double giveUp = Now() + engine::Vector3::Distance(t->Position(), target) / std::max(0.5f, t->MovementSpeed()) + 3.0;
    while (Now() < giveUp) {
        // Fetched anew each frame, since the troop can die or leave the field on the way.
        t = troop.Get();
        if (!t || !t->IsAlive()) co_return;
        // Has to be called every frame to keep the walk going; true means the troop has arrived.
        if (t->MoveToPosition(target, 0.1f)) break;
        co_await engine::NextFrame();
    }
    // Reached on arrival as well as on giving up, so the troop attacks either way.
    t = troop.Get();
    if (!t || !t->IsAlive()) co_return;
    t->SetCurrentBehaviour(TroopBehaviours::Attack);
}


// ---- the end ----

void CampaignBattle::Finish(bool won) {
    // Ends the battle once: whichever end comes first counts, and later calls do nothing. A win
    // pays and unlocks, a defeat just offers another try, and both finish with the same report and
    // save.
    if (battle.isEndGame) return;
    battle.isEndGame = true;
    battle.StopTimeLimit();

    PlayerRoammingData& record = DataUtility::RoammingData();
    MapUserRomaingData& map = record.MapUserRomaingData();
    const ::DifficultyType difficulty = BattlefieldController::DifficultyType();
    const int stage = BattlefieldController::StageIndex;
    const std::string levelName = AnalyticsConstants::GetStageName(stage, BattlefieldController::DifficultyIndex);
    BattlefieldUIController* ui = battle.UiController();
    result.ended = true;
    result.won = won;

    // Just a win stops the routines. After a defeat they run on behind the popup, and the flag
    // above keeps them from ending the battle again.
    if (won) {
        // Production, army orders, waves, bosses and the reinforcement end with the battle.
        battle.StopAllCoroutines();
        // Before anything below changes the plays or the won list the reward depends on.
        const CampaignRewardData reward = PaidReward(map.GetCampaignReward(::GameModeType::Campaign, difficulty, stage));
        // From stage 3 on, a win allows the rating prompt; a defeat on any stage takes that back
        // below.
        if (stage >= 3) record.CanShowRating = true;
        // The reward is paid here, with the win it belongs to, so that the one save below holds
        // both: a game killed before it keeps neither, after it both.
        // Stars are no currency: they carry no analytics source, which would stay behind for the
        // next change of a balance. The save is asked for once, by the end of the battle.
        result.star = Grant(ItemType::CampaignStar, reward.Star, &PlayerRoammingData::TreasureChestStarPoint, {});
        record.Analytics().CampaignStatics().AddNumberPlay(::GameModeType::Campaign, difficulty, stage);
        // What the balance really rose by, which may be less than the reward, so the popup shows
        // the true gain.
        result.gold = Grant(ItemType::Coin, reward.Gold, &PlayerRoammingData::Money, AnalyticsConstants::campaign);
        result.exp = Grant(ItemType::Exp, reward.Exp, &PlayerRoammingData::Exp, AnalyticsConstants::campaign);

        std::shared_ptr<const StageScenarioScriptableObject> data = battle.stageData;
        // The record is normally still there from the set-up; otherwise it is loaded again,
        // because the unlocks below need it.
        if (!data) {
            const std::string path = PathObjectConstants::GetCampaignStage(difficulty, stage);
            if (!path.empty())
                data = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(path, true);
        }
        if (data && record.units) {
            for (DefaultLockedTroops troop : data->unlockTroops) {
                const auto index = static_cast<std::int32_t>(troop);
                // An entry outside the player's unit list is skipped without stopping the others.
                if (index < 0 || index >= static_cast<std::int32_t>(record.units->size())) continue;
                UnitRoammingData* unit = (*record.units)[static_cast<std::size_t>(index)].get();
                // Winning the stage again does not report a troop as new a second time.
                if (!unit || unit->isUnlocked) continue;
                // The list is created with the first new troop, so it stays unset if nothing was
                // ever released.
                if (!record.lastUnitsReleased) record.lastUnitsReleased.emplace();
                record.lastUnitsReleased->push_back(index);
                unit->isUnlocked = true;
            }
        }

        // The unlocking and its analytics happen on the first win of a stage and are skipped on
        // later ones.
        if (!map.IsUnlocked(difficulty, stage)) {
            map.UnlockedMap(&map.GetMap(difficulty), stage);
            GameAnalytics::Instance().LevelUnlock(levelName);
            GameAnalytics::Instance().LogUserProperty(AnalyticsConstants::stage_current, map.MapUnlockedCurrent());
        }
        // The popup only shows what was paid.
        if (ui && ui->popupVictory) ui->popupVictory->Open(result.gold, result.exp, LoadMenu);
        // Comes after the unlocking, because it checks how far the map is open, and after the
        // popup opens, because it writes the best time onto it.
        RecordStageTimeIfNeeded();
    } else {
        // "Again" reloads the battle scene, and the other way out leads to the menu.
        if (ui && ui->popupDefeat) ui->popupDefeat->Open(battle.GetSuggestion(), LoadBattle, LoadMenu);
        record.CanShowRating = false;
    }

    GameAnalytics::Instance().LevelEnd(levelName, won);
    GameRemoteConfig::Instance().ReloadDataAsync();
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(&battle, EventID::CompleteGame, won);
    // The one save request for everything above, which is why it comes last.
    DataUtility::RequestSaveRoamingData(true);
}

// Keeps the fastest time per stage, reports the chapter's total when it has improved and shows the
// time on the victory popup.
void CampaignBattle::RecordStageTimeIfNeeded() {
    const int stage = BattlefieldController::StageIndex;
    const float timeElapsed = battle.TimeElapsed();
    const float recorded = BattlefieldController::GetStageRecordedTime(stage);
    bool newBest = false;
    // A recorded time of 0 or less means none yet, so the first win always sets one. An equal time
    // is no new best.
    if (recorded <= 0.0f || timeElapsed < recorded) {
        engine::PlayerPrefs::SetFloat(BattlefieldController::StageTimeKey(stage), timeElapsed);
        Log::Info("STAGE " + std::to_string(stage) + "NEW BEST TIME PERFORM IS RECORDED: " + engine::ToString(timeElapsed));
        newBest = true;
    }
    result.newBest = newBest;

    // The sums leave out each chapter's last stage; the boards already hold scores made that way.
    const int first = stage >= 13 ? 13 : 1;
    // The end is left out: stage 5 sums stages 1 to 11, and stage 20 sums 13 to 25.
    const int end = stage >= 13 ? 26 : 12;
    double sumSeconds = 0.0;
    // Runs after the new time is stored, so a record just set is part of the sum.
    for (int s = first; s < end; ++s) sumSeconds += BattlefieldController::GetStageRecordedTime(s);
    const double sumMinutes = sumSeconds / 60.0;
    const int reached = DataUtility::RoammingData().MapUserRomaingData().MapUnlockedCurrent();
    // The boards take whole minutes: 7500 seconds are sent as 125.
    const auto rounded = static_cast<std::int64_t>(std::nearbyint(sumMinutes));
    // A total is reported once the map is open up to the chapter's last stage; before that some
    // stages would have no time yet and the sum would look too good.
    if (stage >= 13 && reached >= 26) {
        if (newBest) GameServicesWrapper::ReportLeaderboardScore(kChapter2Board, rounded);
        Log::Info("STORY_2_SUM_MIN: " + engine::ToString(sumMinutes));
    } else if (stage <= 12 && reached >= 12) {
        if (newBest) GameServicesWrapper::ReportLeaderboardScore(kChapter1Board, rounded);
        Log::Info("STORY_1_SUM_MIN: " + engine::ToString(sumMinutes));
    }

    BattlefieldUIController* ui = battle.UiController();
    if (!ui || !ui->popupVictory) return;
    // The popup shows the best time in either case; just the title tells whether it was set now.
    const std::string title = Upper(GameLocalize::GetText(newBest ? "BESTSCORE_IS_RECORDED" : "BEST_SCORE"));
    ui->popupVictory->ShowBestScore(
        engine::Format("{0}\n{1:0.0}'", title, BattlefieldController::GetStageRecordedTime(stage) / 60.0f));
}

// The castle's fall wins the stage unless late bosses come out; then the win waits until they are
// dead.
void CampaignBattle::HandleBotCastleFall() {
    // The second flag covers the time of the boss fight, when the battle is not over yet but the
    // bosses must not be called out again.
    if (battle.isEndGame || botCastleFallen) return;
    botCastleFallen = true;
    if (!SpawnBossNow()) {
        Finish(true);
        return;
    }
    lateBossWinRoutine = battle.StartCoroutine(IEWinAfterLateBosses());
}

engine::Routine CampaignBattle::IEWinAfterLateBosses() {
    // Bosses that have left the field count as dead, so the wait cannot hang on them.
    std::function<bool()> bossesDead = [this] { return AllLateBossesDead(); };
    co_await engine::WaitUntil(bossesDead);
    // A pause of half a second to a second before the victory popup.
    co_await engine::WaitForSeconds(0.5 + 0.5 * static_cast<double>(engine::Random::value()));
    // This routine is among those a win stops; nothing may follow.
    Finish(true);
}

void CampaignBattle::HandleDefaultTroopFall(Unit* troop) {
    if (battle.isEndGame) return;
    // Looks for another default troop that is still standing. The fallen one is left out by
    // comparison, so the result does not depend on whether it already counts as dead during this
    // callback.
    for (const engine::PooledHandle<Troop>& handle : battle.defaultTroops) {
        Troop* other = handle.Get();
        if (other && static_cast<Unit*>(other) != troop && other->IsAlive()) return;
    }
    // Reached when the last default troop has fallen on a stage without a player castle.
    Finish(false);
}
