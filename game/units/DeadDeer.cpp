#include "game/units/DeadDeer.h"

#include <algorithm>

#include "engine/core/Time.h"

HELLAS_REGISTER_COMPONENT(DeadDeer, Unit)

void DeadDeer::TakeDamage(Unit* attacker, float damage, float critical) {
    (void)critical;
    // Deer have no side, so every side's area search reaches them: a negative value (a splash
    // fall-off gone below zero) must never add food.
    damage = std::max(0.0f, damage);
    runtimeBattleStats.hitPoint -= damage;
    if (CbOnTakeDamage) CbOnTakeDamage(attacker, damage);
    if (runtimeBattleStats.hitPoint <= 0.0f && !hitPointZeroTrigger) {
        hitPointZeroTrigger = true;
        if (CbOnHitPointZero) CbOnHitPointZero(this);
        BackToTheDust();
    }
}

void DeadDeer::BackToTheDust() {
    engine::GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || sinking.IsRunning()) return;
    sinking = StartCoroutine(DoBackToTheDust());
}

engine::Routine DeadDeer::DoBackToTheDust() {
    const engine::Vector3 rest = Position() + engine::Vector3::down * (ColliderRadius() * SinkDepthInRadii);
    while (engine::Vector3::Distance(Position(), rest) > 0.1f) {
        transform().SetPosition(engine::Vector3::MoveTowards(Position(), rest, SinkSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    SetActive(false);
}
