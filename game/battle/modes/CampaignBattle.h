#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "game/battle/modes/BattleMode.h"
#include "game/defs/UnitEnums.h"
#include "game/units/UnitCallback.h"

class BotTroopSet;
class Castle;
class StageScenarioScriptableObject;
class Troop;
class TroopWarrior;
class Unit;
class WaveScenario;

// A campaign stage: its set-up, the computer opponent (production, army orders, waves, bosses and
// the castle's one-time reinforcement) and its end, which pays the reward and writes the record.
class CampaignBattle final : public BattleMode {
public:
    using BattleMode::BattleMode;

    ::GameModeType Mode() const override { return ::GameModeType::Campaign; }
    void Start(int stageIndex) override;
    void End(bool won) override { Finish(won); }

    engine::Routine LoadStageContext(int index);
    // Pays a win and opens its popup, or opens the defeat; once per battle.
    void Finish(bool won);
    void RecordStageTimeIfNeeded();

    engine::Routine StageSpawnNormal();
    engine::Routine StageAutoCommand();
    engine::Routine StageSpawnWaves();
    engine::Routine IESpawnBossEnemy(int bossIndex);
    bool SpawnBossNow();
    void BotCastleVisible();
    bool AllLateBossesDead() const;
    bool AllWavesSent() const { return allWavesSent; }
    bool ReinforcementUsed() const { return reinforcementUsed; }
    float ReinforcementThreshold() const { return reinforcementThreshold; }
    static float OrderChance(const std::vector<BotTroopSet>& lines, std::span<const std::int32_t> counts,
                             std::size_t index);

    void HandleBotCastleFall();
    void HandleDefaultTroopFall(Unit* troop);
    engine::Routine IEWinAfterLateBosses();

private:
    Castle* AliveBotCastle() const;
    void ProductionPass(const StageScenarioScriptableObject& stage, Castle& castle);
    void AutoCommandWake(const StageScenarioScriptableObject& stage, Castle& castle);
    double ExchangeRatio() const;
    void ResetPushTime(const StageScenarioScriptableObject& stage);
    Troop* SpawnWaveTroop(const WaveScenario& wave, AllTroopName name);
    engine::Routine IELateBossesAttack();
    void ArmReinforcement(const StageScenarioScriptableObject& stage, Castle& castle);
    void OnBotCastleTakeDamage(Unit* attacker, float dealt);
    engine::Routine IEBotCastleVisible(float duration);
    engine::Routine WalkSomeStepAndAtk(engine::PooledHandle<Troop> troop);

    double nextSpawnTime = 0.0;
    double nextPushTime = 0.0;
    std::vector<std::int32_t> lineCounts;
    std::vector<Troop*> threatScratch;
    // Living troops are pruned as they go: a troop that died or left the field counts as gone.
    std::vector<engine::PooledHandle<Troop>> waveTroops;
    std::vector<engine::PooledHandle<TroopWarrior>> waveWarriors;
    bool allWavesSent = false;
    std::vector<engine::PooledHandle<Troop>> lateBosses;
    bool reinforcementUsed = true;
    float reinforcementThreshold = 0.0f;
    engine::PooledHandle<Castle> reinforcementCastle;
    std::vector<engine::PooledHandle<Troop>> reinforcementTroops;
    UnitCallback<Unit*, float>::Handler castleDamageHook;
    bool botCastleFallen = false;
    engine::RoutineHandle lateBossWinRoutine;

    friend class BattlefieldController;
};
