#pragma once
#include <memory>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "game/battle/modes/BattleMode.h"
#include "game/data/HellModeScriptableObject.h"
#include "game/data/UnitBattleStats.h"
#include "game/defs/UnitEnums.h"
#include "game/units/UnitCallback.h"

class Troop;
class TroopWarrior;
class Unit;

// The endless battle: night after night of shuffled waves until the player's fortress falls, a
// chest now and then, and its end, which shows the best night count.
class EndlessBattle final : public BattleMode {
public:
    using BattleMode::BattleMode;

    ::GameModeType Mode() const override { return ::GameModeType::Hell; }
    void Start(int stageIndex) override;
    void End(bool) override { Finish(); }

    engine::Routine LoadHellStage(int index);
    // Opens the result with the nights survived; once per battle.
    void Finish();

    static float ChestChance(float treasureRate, int curNight);
    static float AttackRaisePercent(int curNight, int nightCount);
    static UnitBattleStats TroopStats(const UnitBattleStats& config, int curNight, int nightCount);
    const std::vector<engine::PooledHandle<Troop>>& NightTroops() const { return nightTroops; }
    bool NightRunning() const { return nightRunning; }

private:
    engine::Routine HellNight();
    engine::Routine HellNightEnd();
    engine::Routine HellNightIntro();
    Troop* SpawnNightTroop(AllTroopName name);
    void OnCastleFall(Unit* castle);
    void ShowInterstitial();

    std::shared_ptr<const HellModeScriptableObject> hellSetting;
    std::vector<WaveScenario> nightWaves;
    std::vector<engine::PooledHandle<Troop>> nightTroops;
    std::vector<engine::PooledHandle<TroopWarrior>> nightWarriors;
    bool nightRunning = false;
    bool chestConfirmed = false;
    UnitCallback<Unit*>::Handler castleFallHook;
};
