#pragma once
#include <functional>
#include <string>

#include "engine/core/PooledHandle.h"
#include "engine/math/Quaternion.h"
#include "game/abilities/ValueCurve.h"
#include "game/units/VisualFXBehaviour.h"

// A shot in flight: an effect of the effect pool that flies to its target (straight, or along
// an arch drawn by a height curve), shows its muzzle and impact effects, reports its steps and
// its arrival, then sticks to what it hit until its life runs out. The callers' callbacks deal
// the damage; a shot whose target is lost in flight reports no arrival.
class Troop;
class Unit;

class ProjectileFXBehaviour : public VisualFXBehaviour {
    HELLAS_COMPONENT(ProjectileFXBehaviour)
public:
    static void Reflect(engine::TypeBuilder<ProjectileFXBehaviour>& t);
    using PointCallback = std::function<void(const engine::Vector3&)>;
    ProjectileFXBehaviour();

    void DoUpdate(float deltaTime) override;

    engine::Vector3 TargetPosition;
    PointCallback CbOnReachTarget;
    PointCallback CbOnStep;

    // A troop's plain shot: on arrival the shooter deals its hit to the victim, when both are
    // still in the life they had at the shot. Kept in the shot, so an arrow needs no callback.
    void SetHit(Troop* shooter, Unit* victim, float critical);

    float Speed() const { return speed; }
    bool IsLinear() const { return isLinear; }
    const engine::Vector3& LastDeltaPos() const { return lastDeltaPos; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FollowTargetObject() override;

private:
    float speed = 10.0f;
    ValueCurve curveHeightAdd;
    std::string vfxMuzzle;  // effect template names
    std::string vfxImpact;
    bool isLinear = false;
    engine::Vector3 launchPos;
    engine::Vector3 samplePos;
    engine::Vector3 lastDeltaPos;
    engine::Vector3 lastOffsetPos;
    engine::Quaternion lastOffsetRot = engine::Quaternion::identity;
    engine::PooledHandle<Troop> hitShooter;
    engine::PooledHandle<Unit> hitVictim;
    float hitCritical = 0.0f;
    bool hasHit = false;
};
