/*
 * On its event, strikes the nearest enemy in attack range with the owner's current damage, then
 * compares collider heights to decide on the knock-down.
 */
#include "game/abilities/GhoulClawnAttack.h"

#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(GhoulClawnAttack, Ability)

namespace {
constexpr float kTallestKnocked = 1.2f;  // target height over the ghoul's
}

void GhoulClawnAttack::OnEventEmit(const std::string& eventName) {
    Ability::OnEventEmit(eventName);
    if (!owner) return;
    // The cast follows the search: if the nearest enemy is no troop, nobody is hit.
    auto* target = dynamic_cast<Troop*>(owner->NearestEnemyInAtkRange());
    if (!target) return;
    target->TakeDamage(owner, owner->RuntimeBattleStats().attackDamage, 0.0f);
    const float own = owner->ColliderHeight();
    if (own > 0.0f && target->ColliderHeight() / own <= kTallestKnocked)
        target->TakeStatus(owner, TroopStatus::Fall, 0.0f);
}
