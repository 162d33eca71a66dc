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
