/*
 * Rolls a chance when the owner hits and, on success, heals the owner by a share of the damage and
 * fells the victim. ApplyAttackModifier returns false on every path, whether the roll succeeds or
 * not.
 */
#include "game/abilities/FeralImpulse.h"

#include "engine/math/Random.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(FeralImpulse, Ability)

namespace {
engine::Vector3 HeartPosition(const Unit* u) {
    engine::GameObject* h = u->Heart();
    return h ? h->transform().position() : u->Position();
}
}  // namespace

void FeralImpulse::Reflect(engine::TypeBuilder<FeralImpulse>& t) {
    t.Field("lifeSteelPercent", &FeralImpulse::lifeSteelPercent);
}

bool FeralImpulse::ApplyAttackModifier(Unit* victim, float damage) {
    if (!owner || !victim) return false;
    // A chance of 25 passes for rolls below 0.25.
    if (!(engine::Random::value() < owner->SpellCastChance / 100.0f)) return false;
    const engine::Vector3 at = HeartPosition(victim);
    engine::Vector3 d = at - HeartPosition(owner);
    // At unit length, this puts the effect one unit past the victim's heart, on the side away from
    // the owner.
    d = d.sqrMagnitude() > 0.0f ? d.normalized() : engine::Vector3::zero;
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX("DashRed", nullptr, at + d, engine::Quaternion::LookRotation(-d));
    // At 150 percent, a hit of 20 heals 30.
    owner->TakeHealth(lifeSteelPercent * damage / 100.0f);
    // A victim that is not a troop still brings the heal, but does not fall.
    if (auto* troop = dynamic_cast<Troop*>(victim)) troop->TakeStatus(owner, TroopStatus::Fall, 0.0f);
    return false;
}
