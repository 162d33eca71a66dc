/*
 * Plays an impact effect ahead of the owner, then damages and stuns the enemies that the shared
 * area search passes to its callback. The owner's current attack range sets the reach and its
 * attack damage sets the strength.
 */
#include "game/abilities/TridentCrush.h"

#include "engine/math/Random.h"
#include "game/abilities/SkillShapes.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(TridentCrush, Ability)

void TridentCrush::Reflect(engine::TypeBuilder<TridentCrush>& t) {
    t.Field("aoeAffectPercent", &TridentCrush::aoeAffectPercent)
        .Field("bonusDamagePercent", &TridentCrush::bonusDamagePercent)
        .Field("minStunDuration", &TridentCrush::minStunDuration)
        .Field("maxStunDuration", &TridentCrush::maxStunDuration)
        .Field("vfxImpactAOE", &TridentCrush::vfxImpactAOE);
}

void TridentCrush::OnEventEmit(const std::string&) {
    if (!owner) return;
    const engine::Transform& tr = transform();
    const engine::Vector3 centre = tr.position();
    // The pitch of -90 degrees applies first, in the effect's own space, and the owner's facing
    // turns the result.
    if (VisualFXManager* fx = VisualFXManager::Instance(); fx && !vfxImpactAOE.empty())
        fx->SpawnVisualFX(vfxImpactAOE, nullptr, centre + tr.forward() + tr.up() * 0.1f,
                          engine::Quaternion::LookRotation(tr.forward(), engine::Vector3::up) *
                              engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    const UnitBattleStats& stats = owner->RuntimeBattleStats();
    const float reach = stats.attackRange;
    // The callback captures locals by reference, so it must finish before this method returns.
    SkillShapes::AreaHit(owner, centre, centre, reach, aoeAffectPercent, 15.0f, FindTeamFilt::Enemy, found,
                         [&](Troop* t, float falloff) {
                             t->TakeDamage(owner, stats.attackDamage * falloff, bonusDamagePercent);
                             // Falloff scales the attack damage but not the stun. Each troop gets
                             // its own draw: with 0.5 and 2.5 seconds as bounds, a draw of 0.25
                             // stuns for 1 second.
                             t->TakeStatus(owner, TroopStatus::Stun,
                                           minStunDuration + engine::Random::value() * (maxStunDuration - minStunDuration));
                         });
}
