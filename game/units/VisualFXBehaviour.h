#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/IPoolable.h"

class Troop;

// A pooled battle effect. It decides how long it lives: a non-looping one counts down from the
// moment it is shown, a looping one only once stopped, one with a manual duration lives exactly
// that long. It may follow a host, and it stops when the host is lost. Only its pool steps it.
class VisualFXBehaviour : public engine::Component, public IPoolable {
    HELLAS_COMPONENT(VisualFXBehaviour)
public:
    static void Reflect(engine::TypeBuilder<VisualFXBehaviour>& t);

    engine::GameObject* Instance() const override { return instance_.Get(); }
    void SetInstance(engine::GameObject* instance) override { instance_.Reset(instance); }
    void DoUpdate(float deltaTime) override;

    // The followed object; a pooled host that is recycled reads as none.
    engine::GameObject* TargetObject() const { return _target.Get(); }
    virtual void SetTargetObject(engine::GameObject* target);
    float ManualDuration() const { return _manualDuration; }
    void SetManualDuration(float duration);
    virtual void Stop();

    bool IsLoop() const { return isLoop; }
    bool IsStopped() const { return isStopped; }
    float LifeRemain() const { return lifeRemain; }
    float MaxPsDuration() const { return maxPsDuration; }
    Troop* FollowingTroop() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void FollowTargetObject();
    // The loop flag as the particle systems give it: the first system's, or set with none.
    bool LoopFromParticles() const;

    bool syncRotationHost = false;
    engine::Vector3 offsetEulerRot;
    bool isLoop = false;
    std::vector<std::string> soundFx;  // clip names; one plays when shown
    std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
    float maxPsDuration = 0.0f;
    float lifeRemain = 0.0f;
    bool isStopped = false;
    float _manualDuration = 0.0f;
    bool triggerPaused = false;
    bool isTrackingTargetObj = false;

private:
    engine::Handle<engine::GameObject> instance_;
    engine::PooledHandle<engine::GameObject> _target;
    engine::PooledHandle<Troop> followingTroop;
    bool hadFollowingTroop = false;
};
