/*
 * Charges a cleave when the cooldown runs out and spends it on the owner's next attack.
 * OnOwnerUpdate sets the charge and starts its particles; ApplyAttackModifier clears both,
 * restarts the cooldown and damages the enemies its search finds.
 */
#include "game/abilities/Tidebringer.h"

#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(Tidebringer, Ability)

void Tidebringer::Reflect(engine::TypeBuilder<Tidebringer>& t) {
    t.Field("cleaveDamage", &Tidebringer::cleaveDamage)
        .Field("cleaveRadius", &Tidebringer::cleaveRadius)
        .Field("particleFx", &Tidebringer::particleFx)
        .Field("vfxImpact", &Tidebringer::vfxImpact);
}

void Tidebringer::ResetCooldownCounter() {
    Ability::ResetCooldownCounter();
    if (engine::ParticleSystem* ps = particleFx.Get()) ps->Stop();
    charged = false;
    // Set after the base reset, so a full cooldown is what remains whatever the base left in the
    // counter.
    SetCooldownCounterdown(Cooldown());
}

void Tidebringer::OnOwnerUpdate(float) {
    if (CooldownCounterdown() > 0.0f) return;
    charged = true;
    // This runs on each update while charged, so the isPlaying test keeps the effect from being
    // started again.
    if (engine::ParticleSystem* ps = particleFx.Get(); ps && !ps->isPlaying()) ps->Play();
}

bool Tidebringer::ApplyAttackModifier(Unit*, float) {
    if (!charged || !owner) return false;
    // The charge is spent before any damage, so a nested call finds none, and it is spent even
    // when the search finds nobody.
    ResetCooldownCounter();
    UnitSearches::FindTroopsQuick(owner, owner->Position(), cleaveRadius, FindTeamFilt::Enemy, 0, 45.0f, found);
    VisualFXManager* fx = VisualFXManager::Instance();
    for (Troop* t : found) {
        t->TakeDamage(owner, owner->RuntimeBattleStats().attackDamage, cleaveDamage);
        if (fx && !vfxImpact.empty()) {
            engine::GameObject* heart = t->Heart();
            fx->SpawnVisualFX(vfxImpact, nullptr, heart ? heart->transform().position() : t->Position(),
                              engine::Quaternion::identity);
        }
    }
    return true;
}

void Tidebringer::OnDisable() {
    Ability::OnDisable();
    // A pooled owner starts its next life uncharged; its counter decides when it charges again.
    charged = false;
    if (engine::ParticleSystem* ps = particleFx.Get()) ps->Stop();
}
