#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "game/abilities/Ability.h"
#include "game/defs/UnitEnums.h"

class TroopWarrior;

// The summoner calls clubmen to its side, a few at a time. They escort it: while the player
// steers the summoner they keep near it and take on whoever it fights; otherwise they take up
// its orders once they stray too far.
class SummonClubman : public Ability {
    HELLAS_COMPONENT(SummonClubman)
public:
    static void Reflect(engine::TypeBuilder<SummonClubman>& t);
    // The escort timers hold this many clubmen; no limit or talent reaches past it.
    static constexpr int MaxSummons = 5;

    bool CheckIsReady() override;
    void OnOwnerUpdate(float deltaTime) override;
    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;
    // Sends every clubman back to its pool.
    void DisableAll();

    int DefaultSummonLimit() const { return limit; }
    // The clubmen that count against the limit: limit and talents, within the timer slots.
    int SummonLimit() const;
    const std::vector<float>& Cooldowns() const { return cooldowns; }
    // Living clubmen in summoning order; one that went back to its pool reads as none.
    const std::vector<engine::PooledHandle<TroopWarrior>>& Summoneds() const { return summoneds; }

    // Extra clubmen from talents, given at each spawn.
    int BonusSummonLimit = 0;
    AllTroopName summonTroop = AllTroopName::Clubman;

    // Settings for code and tests (templates set them through the field table).
    void SetLimit(int v) { limit = v; }
    void SetEscortRadius(float v) { escortRadius = v; }
    void SetCooldowns(std::vector<float> v) { cooldowns = std::move(v); }
    void SetVfxSpawn(std::string name) { vfxSpawn = std::move(name); }

protected:
    void OnDisable() override;

private:
    void DropGone();
    void Escort(std::size_t i, TroopWarrior* clubman);

    std::string vfxSpawn;
    int limit = 1;
    float escortRadius = 3.0f;
    std::vector<float> cooldowns;
    std::array<float, MaxSummons> nextTimeComeBackDaddy{};
    std::array<float, MaxSummons> nextTimeAskDaddy{};
    std::vector<engine::PooledHandle<TroopWarrior>> summoneds;
};
