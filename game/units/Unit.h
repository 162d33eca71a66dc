#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "engine/physics/CharacterController.h"
#include "game/data/UnitBattleStats.h"
#include "game/frame/IPoolable.h"
#include "game/units/RuntimeSpellBuff.h"
#include "game/units/UnitCallback.h"

class ITalent;
class Talent;
class HUDHealthBarBehaviour;

// Everything on the battlefield that can be hit: troops, castles and dead deer. It owns the two
// stat records (base: spawn stats plus bonuses; runtime: rebuilt each frame from the base and
// the timed buffs), the damage and heal rules and the one moment its hit points first reach
// zero. Pooled: the pool steps it through DoUpdate and takes it back once it is deactivated.
class Unit : public engine::Component, public IPoolable {
    HELLAS_COMPONENT(Unit)
public:
    static void Reflect(engine::TypeBuilder<Unit>& t);
    static constexpr int TeamNone = 0;
    // The physics layer every unit stands on.
    static constexpr int UnitLayer = 15;

    Unit();

    engine::GameObject* Instance() const override { return instance_.Get(); }
    void SetInstance(engine::GameObject* instance) override { instance_.Reset(instance); }
    // The runtime pass, then the last attacker and victim are dropped once no longer valid.
    void DoUpdate(float deltaTime) override;

    virtual engine::Vector3 HeadHUDPosition() const;
    // Alive, visible and active in the scene.
    virtual bool IsThisValidForAttack() const;
    virtual void Init() {}
    // Talent i gets levels[i]; missing entries mean level 0.
    virtual void SetTalentsLevel(std::span<const std::int32_t> levels);
    // Base = stats + every talent's bonus; the unit starts at full hit points.
    virtual void SetBattleBaseStats(const UnitBattleStats& stats);
    virtual void EstimateStrength();
    // The hit brings its amount (below 0 counts as none); critical is a percent.
    virtual void TakeDamage(Unit* attacker, float damage, float critical);
    virtual void Suicide();
    // The death sequence; here only back to the pool.
    virtual void BackToTheDust();
    virtual void TakeHealth(float amount);
    virtual void TakeSpellBuff(TroopSpellBuff buff, float value, bool isPercent, float duration);

    static float GetBuffAmount(float origin, float value, bool isPercent) {
        return isPercent ? value / 100.0f * origin : value;
    }
    // Instant removal: the zero moment (once), then out of the battle with no death sequence.
    void TryDeactive();
    void SetActive(bool active);
    void ReportSpecialAttacker(Unit* unit) { lastAttackerEnemy.Reset(unit); }
    void ClearDamageCounter() {
        AllDamageTaken = 0.0f;
        AllDamageDealed = 0.0f;
    }

    std::uint8_t TeamIndex() const { return teamIndex; }
    void SetTeamIndex(std::uint8_t team) { teamIndex = team; }
    const UnitBattleStats& BaseBattleStats() const { return baseBattleStats; }
    const UnitBattleStats& RuntimeBattleStats() const { return runtimeBattleStats; }
    bool IsAlive() const { return runtimeBattleStats.hitPoint > 0.0f; }
    // The last hit taken brought the hit points from above zero to zero or below: kill counts
    // read this, so a second blow on the dead counts no second kill.
    bool LastHitWasFatal() const { return lastHitFatal; }
    // Asked of every enemy a troop looks at, so kept as a flag rather than found by a cast.
    bool IsCastle() const { return isCastle; }
    engine::Vector3 Position() const;
    engine::Vector3 EffectPosition() const { return Position() + engine::Vector3(0, 0.1f, 0); }
    float ColliderRadius() const;
    float ColliderHeight() const;
    engine::Vector3 ColliderCenter() const;
    std::int32_t LimitMeleeFollower() const { return limitMeleeFollower; }
    std::int32_t LimitRangeFollower() const { return limitRangedFollower; }
    bool Visible() const { return visible; }
    void SetVisible(bool v) { visible = v; }
    std::int32_t EstimatedStrength() const { return estimatedStrength; }
    void SetEstimatedStrength(std::int32_t v) { estimatedStrength = v; }
    Unit* LastAttackerEnemy() const { return lastAttackerEnemy.Get(); }
    Unit* LastVictimIHurt() const { return lastVictimIHurt.Get(); }
    HUDHealthBarBehaviour* StickedHealthBar() const { return stickedHealthBarHandle.Get() ? stickedHealthBar : nullptr; }
    // The bar's class lives above this floor: its caller knows it, the handle keeps its component.
    template <class Bar>
    void SetStickedHealthBar(Bar* bar) {
        stickedHealthBarHandle.Reset(bar);
        stickedHealthBar = bar;
    }
    void SetStickedHealthBar(std::nullptr_t) {
        stickedHealthBarHandle.Reset();
        stickedHealthBar = nullptr;
    }
    const std::string& VFXTakeDamage() const { return vfxTakeDamage; }
    const std::vector<std::string>& SfxDeath() const { return sfxDeath; }
    engine::GameObject* Heart() const { return heart.Get(); }
    float DmgTakeMultiplier() const { return dmgTakeMultiplier; }
    float SpeedMultiplier() const { return speedMultiplier; }
    const std::vector<RuntimeSpellBuff>& TakenBuffs() const { return takenBuffs; }
    // The talents found by SetTalentsLevel, in component order.
    std::vector<Talent*> Talents() const;

    float AllDamageTaken = 0.0f;
    float AllDamageDealed = 0.0f;
    UnitCallback<Unit*, float> CbOnTakeDamage;    // (attacker, dealt), after every hit taken
    UnitCallback<Unit*, float> CbOnDealedDamage;  // (victim, dealt), after every hit dealt
    UnitCallback<Unit*> CbOnHitPointZero;         // once, when hit points first reach zero
    // When the unit leaves the field, dead or not (its object deactivated, back to its pool),
    // before its state is reset: registries that hold it let go here.
    UnitCallback<Unit*> CbOnLeaveField;

    // Followers: the troops working on this unit, kept by DynamicUnit::SetOnWorkingTarget so
    // that the searches read them without a scan. Counts of an earlier life read as 0.
    int FollowerCount(bool ranged) const {
        return followers.generation == SpawnGenerationOf(this) ? (ranged ? followers.ranged : followers.melee) : 0;
    }
    int FollowerCount() const { return FollowerCount(false) + FollowerCount(true); }
    void AddFollower(bool ranged, int delta) {
        const std::uint32_t g = SpawnGenerationOf(this);
        if (followers.generation != g) followers = {g, 0, 0};
        (ranged ? followers.ranged : followers.melee) += delta;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Buffs applied in list order; expired ones dropped; the zero moment fired once.
    void CalculateRuntimeStats(float deltaTime);

    UnitBattleStats baseBattleStats;
    UnitBattleStats runtimeBattleStats;
    std::uint8_t teamIndex = 0;
    std::int32_t limitMeleeFollower = 5;
    std::int32_t limitRangedFollower = 15;
    bool visible = true;
    float strengthMultiplier = 1.0f;
    std::string vfxTakeDamage;  // effect template name
    std::vector<std::string> sfxDeath;
    engine::Handle<engine::GameObject> heart;
    engine::Handle<engine::CharacterController> controller;
    std::vector<RuntimeSpellBuff> takenBuffs;
    float dmgTakeMultiplier = 1.0f;
    float speedMultiplier = 1.0f;
    bool hitPointZeroTrigger = false;
    bool lastHitFatal = false;
    bool isCastle = false;  // set by the castle's constructor
    std::int32_t estimatedStrength = 0;

private:
    static std::uint32_t SpawnGenerationOf(const Unit* u) {
        const engine::GameObject* go = u->gameObject();
        return go ? go->spawnGeneration : 0;
    }
    struct FollowerTally {
        std::uint32_t generation = 0;
        int melee = 0;
        int ranged = 0;
    };
    FollowerTally followers;

    engine::Handle<engine::GameObject> instance_;
    // Pooled units: a kept reference reads as none once the other unit is recycled.
    engine::PooledHandle<Unit> lastAttackerEnemy;
    engine::PooledHandle<Unit> lastVictimIHurt;
    engine::PooledHandle<engine::Component> stickedHealthBarHandle;
    HUDHealthBarBehaviour* stickedHealthBar = nullptr;  // read only while the handle holds
    // A talent's component keeps track of its life; the interface is what the unit calls.
    struct TalentSlot {
        engine::Handle<engine::Component> component;
        ITalent* talent = nullptr;
    };
    std::vector<TalentSlot> talents;
    bool talentsFound = false;
};
