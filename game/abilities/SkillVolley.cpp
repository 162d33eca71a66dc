/*
 * Sends a skill's projectile on its way and applies damage when a skill asks for it. Launch aims
 * at a live target, while Hit takes pooled handles, since either unit may be recycled during the
 * flight.
 */
#include "game/abilities/SkillVolley.h"

#include "game/abilities/ProjectileFXBehaviour.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"

namespace SkillVolley {

bool Launch(Troop* owner, const std::string& projectileFx, Unit* target, ArrivalCallback onArrival) {
    if (!owner || !target) return false;
    engine::GameObject* origin = owner->ProjectileLaunchOrigin();
    VisualFXManager* fx = VisualFXManager::Instance();
    // On failure onArrival is dropped without being called, so the caller must go by the result.
    if (!origin || !fx) return false;
    // Units without a heart are aimed at through their own object.
    engine::GameObject* aim = target->Heart() ? target->Heart() : target->gameObject();
    return fx->SpawnProjectile(projectileFx, origin->transform().position(), origin->transform().rotation(), aim,
                               std::move(onArrival)) != nullptr;
}

void Hit(const engine::PooledHandle<Troop>& owner, const engine::PooledHandle<Unit>& victim, float critical) {
    Troop* sender = owner.Get();
    Unit* target = victim.Get();
    if (!sender || !target || !target->IsThisValidForAttack()) return;
    target->TakeDamage(sender, sender->RuntimeBattleStats().attackDamage, critical);
}

}  // namespace SkillVolley
