#pragma once
#include <string>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "game/abilities/Ability.h"

// The hydra's flame breath: fire pours from every head and a burning point creeps from under
// the first head to a little ahead of it, setting each troop it reaches alight once a cast.
class HydraRoar : public Ability {
    HELLAS_COMPONENT(HydraRoar)
public:
    static void Reflect(engine::TypeBuilder<HydraRoar>& t);

    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnEventEmit(const std::string& eventName) override;
    void OnEnd() override;
    // Breathes only with an enemy in sight.
    bool CanCastSkill(float timeCurrent) const override;

    bool IsBegined() const { return isBegined; }
    const engine::Vector3& ImpactPos() const { return impactPos; }
    std::size_t HitCount() const { return hitTroop.size(); }

    float forwardOffset = 2.5f;
    float radius = 5.0f;
    std::string vfxFlameThrow;   // effect template names
    std::string vfxBurningBody;
    float damagePerSec = 15.0f;
    float burnDuration = 15.0f;
    std::vector<engine::Handle<engine::GameObject>> headTransform;

private:
    engine::GameObject* FirstHead() const;
    bool AlreadyBurning(const Troop* troop) const;

    bool isBegined = false;
    std::vector<engine::PooledHandle<Troop>> hitTroop;
    engine::Vector3 impactPos;
    std::vector<Troop*> found;  // scratch
};
