#pragma once
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "game/battle/modes/BattleMode.h"
#include "game/data/UnitBattleStats.h"
#include "game/defs/UnitEnums.h"
#include "game/units/UnitCallback.h"

class Troop;
class TroopWarrior;
class Unit;
class WaveScenario;

// The Olympus battle: golden waves until the stage's coin budget is spent, the coins they drop,
// and its end, which pays the coins picked up and lowers the stage's budget.
class OlympusBattle final : public BattleMode {
public:
    using BattleMode::BattleMode;

    ::GameModeType Mode() const override { return ::GameModeType::Olympus; }
    void Start(int stageIndex) override;
    void End(bool) override { Finish(); }

    engine::Routine LoadOlympusStage(int index);
    // Pays the coins picked up and opens the result; once per battle.
    void Finish();

    static UnitBattleStats GoldenStats(const UnitBattleStats& stats);
    int CoinBudget() const { return coinBudget; }
    int CoinsSent() const { return coinsSent; }
    int CoinsDropped() const { return coinsDropped; }
    const std::vector<engine::PooledHandle<Troop>>& WaveTroops() const { return waveTroops; }

private:
    Troop* SpawnGoldenTroop(AllTroopName name);
    void OnGoldenTroopHitPointZero(Unit* unit);
    void OnCoinPickedUp();
    void OnCastleFall(Unit* castle);
    // Drops the troops that died or left the field; true when none of the wave is left.
    bool WaveCleared();

    int coinBudget = 0;
    int coinsSent = 0;
    int coinsDropped = 0;
    bool resultCalled = false;
    std::vector<engine::PooledHandle<Troop>> waveTroops;
    std::vector<engine::PooledHandle<TroopWarrior>> waveWarriors;
    UnitCallback<Unit*>::Handler goldenDeathHook;
    UnitCallback<Unit*>::Handler castleFallHook;
};
