#pragma once
#include <string>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/particles/ParticleSystem.h"
#include "game/abilities/Ability.h"

// The chimera's snake tail: while the cast plays, every troop the snake head touches is bitten
// and poisoned, once a cast.
class ChimeraSnakeBite : public Ability {
    HELLAS_COMPONENT(ChimeraSnakeBite)
public:
    static void Reflect(engine::TypeBuilder<ChimeraSnakeBite>& t);

    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnEnd() override;

    std::size_t HitCount() const { return hitTroops.size(); }

    engine::Handle<engine::GameObject> snakeHead;
    engine::Handle<engine::ParticleSystem> psSnakeHead;
    std::string vfxPoisonBuff;  // effect template name
    float poisonDuration = 15.0f;
    float damagePerSec = 20.0f;

private:
    bool AlreadyBitten(const Troop* troop) const;

    std::vector<engine::PooledHandle<Troop>> hitTroops;
    std::vector<Troop*> found;  // scratch
};
