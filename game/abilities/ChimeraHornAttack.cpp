/*
 * Runs a charge effect from the start of the cast and, on the cast's event, stops it and hits the
 * nearest enemy in attack range.
 */
#include "game/abilities/ChimeraHornAttack.h"

#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(ChimeraHornAttack, Ability)

void ChimeraHornAttack::Reflect(engine::TypeBuilder<ChimeraHornAttack>& t) {
    t.Field("critical", &ChimeraHornAttack::critical).Field("psChargeFX", &ChimeraHornAttack::psChargeFX);
}

void ChimeraHornAttack::OnStart() {
    Ability::OnStart();
    if (engine::ParticleSystem* ps = psChargeFX.Get()) ps->Play();
}

void ChimeraHornAttack::OnEnd() {
    Ability::OnEnd();
    if (engine::ParticleSystem* ps = psChargeFX.Get()) ps->Stop();
}

void ChimeraHornAttack::OnEventEmit(const std::string& eventName) {
    Ability::OnEventEmit(eventName);
    // OnEnd stops it too, which covers a cast that ends before its event comes.
    if (engine::ParticleSystem* ps = psChargeFX.Get()) ps->Stop();
    if (!owner) return;
    // The cast gives null both for no enemy and for one that is not a troop; either way no blow
    // lands.
    auto* target = dynamic_cast<Troop*>(owner->NearestEnemyInAtkRange());
    if (!target) return;
    target->TakeDamage(owner, critical, 0.0f);
    target->TakeStatus(owner, TroopStatus::Fall, 0.0f);
}
