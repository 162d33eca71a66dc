#pragma once
#include "engine/core/Routine.h"
#include "game/units/Unit.h"

// A dead deer that hunters harvest; taken from its pool by template name. Its hit points are
// its food store, and it sinks into the ground once emptied.
class DeadDeer : public Unit {
    HELLAS_COMPONENT(DeadDeer)
public:
    // How far below its resting place an emptied deer sinks, in collider radii, and how fast.
    static constexpr float SinkDepthInRadii = 2.0f;
    static constexpr float SinkSpeed = 0.15f;

    // The raw amount, with no block, critical or minimum: a harvest takes exactly what it
    // gathers, and the store may go below zero.
    void TakeDamage(Unit* attacker, float damage, float critical) override;
    void BackToTheDust() override;
    bool IsSinking() const { return sinking.IsRunning(); }

private:
    engine::Routine DoBackToTheDust();

    engine::RoutineHandle sinking;
};
