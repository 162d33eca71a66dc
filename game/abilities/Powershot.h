#pragma once
#include <string>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/particles/ParticleSystem.h"
#include "game/abilities/Ability.h"

class VisualFXBehaviour;

// A shot that flies straight ahead for 3 s, through every enemy it meets, hitting each once.
// The skill sweeps a point of its own, so the hits do not hang on the shot's effect.
class Powershot : public Ability {
    HELLAS_COMPONENT(Powershot)
public:
    static void Reflect(engine::TypeBuilder<Powershot>& t);
    static constexpr float FlightTime = 3.0f;
    static constexpr float HitRadius = 0.8f;

    void OnEventEmit(const std::string& eventName) override;
    void OnOwnerUpdate(float deltaTime) override;
    void OnEnd() override;

    bool IsFlying() const { return flying; }
    const engine::Vector3& ShotPoint() const { return point; }
    VisualFXBehaviour* Shot() const { return shot.Get(); }

    engine::Handle<engine::ParticleSystem> particleFx;
    std::string vfxProjectile;
    float maxDistance = 50.0f;
    float criticalDamage = 150.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Land();

    bool flying = false;
    float elapsed = 0.0f;
    engine::Vector3 from, to, point;
    // The pool may hand the effect to someone else once its own life ends: it moves only while
    // it is still this shot's.
    engine::PooledHandle<VisualFXBehaviour> shot;
    std::vector<engine::PooledHandle<Troop>> hit;
    std::vector<Troop*> found;
};
