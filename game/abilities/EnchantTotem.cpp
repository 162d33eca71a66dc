/*
 * Strikes the enemy troops around the owner with damage that fades with their distance from a
 * point just ahead, then makes them fall. Awake ties the glow to the animation listener's effect
 * cue, and the blast puts it out. OnEnd stops it as well, so the glow does not depend on the blast
 * event to go out.
 */
#include "game/abilities/EnchantTotem.h"

#include "game/abilities/VisualFXManager.h"
#include "game/units/AnimationEventListener.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(EnchantTotem, Ability)

void EnchantTotem::Reflect(engine::TypeBuilder<EnchantTotem>& t) {
    t.Field("particleFx", &EnchantTotem::particleFx)
        .Field("vfxImpactAOE", &EnchantTotem::vfxImpactAOE)
        .Field("aoeRange", &EnchantTotem::aoeRange)
        .Field("aoeAffectPercent", &EnchantTotem::aoeAffectPercent)
        .Field("bonusDamagePercent", &EnchantTotem::bonusDamagePercent);
}

void EnchantTotem::Awake() {
    Ability::Awake();
    if (auto* listener = GetComponentInChildren<AnimationEventListener>(true)) {
        // The listener keeps the callback, so it captures a handle: once the ability is gone, the
        // cue does nothing.
        engine::Handle<EnchantTotem> self(this);
        listener->AddEffectTrigging([self] {
            if (EnchantTotem* s = self.Get())
                if (engine::ParticleSystem* ps = s->particleFx.Get()) ps->Play();
        });
    }
}

void EnchantTotem::OnEventEmit(const std::string&) {
    // Stopped before the owner check, so the glow ends even when there is no owner.
    if (engine::ParticleSystem* ps = particleFx.Get()) ps->Stop();
    if (!owner) return;
    const engine::Transform& tr = transform();
    // An owner at the origin facing +z blasts at (0, 0.02, 0.5). The effect and the fall-off both
    // use this point.
    const engine::Vector3 at = tr.position() + tr.forward() * 0.5f + tr.up() * 0.02f;
    if (VisualFXManager* fx = VisualFXManager::Instance(); fx && !vfxImpactAOE.empty())
        fx->SpawnVisualFX(vfxImpactAOE, nullptr, at, engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    // Base stats, not runtime ones: a change to the runtime attack damage does not alter the
    // blast.
    const float base = owner->BaseBattleStats().attackDamage;
    // The search is centred on the owner but the fall-off on the blast point, so a troop just
    // behind the owner may lie beyond the radius: its fall-off stays at 0, never below.
    UnitSearches::FindTroopsQuick(owner, tr.position(), aoeRange, FindTeamFilt::Enemy, 0, 0.0f, found);
    for (Troop* t : found) {
        // With a radius of 3, a troop 2.8 behind the owner is found but lies about 3.3 from the
        // blast point: its area damage is 0, yet it still falls.
        const float damage =
            UnitSearches::CalculateAOEVal(base, engine::Vector3::Distance(t->Position(), at), aoeRange, aoeAffectPercent);
        t->TakeDamage(owner, damage, bonusDamagePercent);
        t->TakeStatus(owner, TroopStatus::Fall, 0.0f);
    }
}

void EnchantTotem::OnEnd() {
    Ability::OnEnd();
    if (engine::ParticleSystem* ps = particleFx.Get()) ps->Stop();
}
