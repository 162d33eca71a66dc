#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AnimationClip;
}
class Ability;
class Troop;
class Unit;

// One skill's running cooldown and side. Skills of one class and side share a running cooldown
// through a registry that may outlive them, which holds the cell too.
struct SkillCooldown {
    float counter = 0.0f;
    std::uint8_t team = 0;
    bool alive = true;  // false once the skill is destroyed
};

// What a troop asks of its skills (components beside it, in component order: the skill index);
// the skill base above implements it.
class ITroopSkill {
public:
    virtual Ability* AsAbility() = 0;
    virtual void SetOwner(Troop* troop) = 0;
    // The skill joins its side's running cooldown, or starts one.
    virtual void SyncCooldownCounter() = 0;
    virtual void StartCooldownCounter() = 0;
    virtual void RestoreTemplateValues() = 0;
    virtual void ReleaseSide() = 0;
    // From now on the running cooldown lives in this cell, its value carried over: a troop keeps
    // its skills' cells side by side, where its frame counts them down.
    virtual void MoveCooldownTo(std::shared_ptr<SkillCooldown> cell) = 0;
    virtual void SetCooldownCounterReady() = 0;
    virtual float CooldownCounterdown() const = 0;
    virtual void SetCooldownCounterdown(float v) = 0;
    virtual void SetTimeCastSkill(float time) = 0;
    virtual bool CheckIsReady() = 0;
    virtual bool CanCastSkill(float timeCurrent) const = 0;
    virtual bool IsPassive() const = 0;
    virtual float SpeedScale() const = 0;
    virtual float CastRange() const = 0;
    virtual const std::shared_ptr<engine::AnimationClip>& ClipPerform() const = 0;
    virtual bool ApplyAttackModifier(Unit* victim, float damage) = 0;
    virtual bool ApplyDamageTakenModifier(Unit* sender, float damage) = 0;
    virtual Unit* DetermineTarget() = 0;
    virtual void Init(std::int32_t level) = 0;
    virtual void OnOwnerUpdate(float dt) = 0;
    virtual void OnStart() = 0;
    virtual void OnUpdate(float dt) = 0;
    virtual void OnEventEmit(const std::string& eventName) = 0;
    virtual void OnEnd() = 0;

protected:
    ~ITroopSkill() = default;
};
