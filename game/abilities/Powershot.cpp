/*
 * Flies a piercing shot along a straight line and damages each enemy troop near it once.
 * OnEventEmit sets the line and starts the flight, OnOwnerUpdate moves the point, searches around
 * it and applies damage, and Land ends the flight and lets go of the effect. OnEnd does not land
 * the shot, so it can outlast the cast. The particle effect is separate: an animation listener
 * starts it, and the event, enabling or the end of the cast stops it.
 */
#include "game/abilities/Powershot.h"

#include <algorithm>

#include "game/abilities/VisualFXManager.h"
#include "game/units/AnimationEventListener.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"
#include "game/units/VisualFXBehaviour.h"

HELLAS_REGISTER_COMPONENT(Powershot, Ability)

void Powershot::Reflect(engine::TypeBuilder<Powershot>& t) {
    t.Field("particleFx", &Powershot::particleFx)
        .Field("vfxProjectile", &Powershot::vfxProjectile)
        .Field("maxDistance", &Powershot::maxDistance)
        .Field("criticalDamage", &Powershot::criticalDamage);
}

void Powershot::Awake() {
    Ability::Awake();
    hit.reserve(32);
    if (auto* listener = GetComponentInChildren<AnimationEventListener>(true)) {
        // The listener keeps this callback, so it holds a handle and does nothing once the skill
        // is gone.
        engine::Handle<Powershot> self(this);
        listener->AddEffectTrigging([self] {
            if (Powershot* s = self.Get())
                if (engine::ParticleSystem* ps = s->particleFx.Get()) ps->Play();
        });
    }
}

void Powershot::OnEnable() {
    Ability::OnEnable();
    if (engine::ParticleSystem* ps = particleFx.Get()) ps->Stop();
}

void Powershot::OnEventEmit(const std::string&) {
    if (engine::ParticleSystem* ps = particleFx.Get()) ps->Stop();
    if (!owner) return;
    Land();  // a shot still flying from an earlier cast ends here
    const engine::Transform& tr = transform();
    engine::GameObject* origin = owner->ProjectileLaunchOrigin();
    from = origin ? origin->transform().position() : tr.position();
    to = tr.position() + tr.forward() * maxDistance;
    // Taking the start's height keeps the flight level even when the launch origin is above the
    // transform.
    to.y = from.y;
    point = from;
    elapsed = 0.0f;
    flying = true;
    hit.clear();
    if (VisualFXManager* fx = VisualFXManager::Instance(); fx && !vfxProjectile.empty())
        shot.Reset(fx->SpawnVisualFX(vfxProjectile, nullptr, from, engine::Quaternion::LookRotation(tr.forward())));
}

void Powershot::OnOwnerUpdate(float deltaTime) {
    if (!flying || !owner || deltaTime <= 0.0f) return;
    elapsed += deltaTime;
    // At 1.5 s the share is 1.5 / 3 = 0.5, so the point is halfway whatever maxDistance is; a
    // longer distance means a faster shot.
    point = engine::Vector3::Lerp(from, to, elapsed / FlightTime);
    // Back in its pool, not yet taken again: it is no longer this shot's to move.
    if (VisualFXBehaviour* s = shot.Get(); s && s->gameObject()->activeInHierarchy()) s->transform().SetPosition(point);
    UnitSearches::FindTroopsQuick(owner, point, HitRadius, FindTeamFilt::Enemy, 0, 0.0f, found);
    for (Troop* t : found) {
        if (std::any_of(hit.begin(), hit.end(), [t](const engine::PooledHandle<Troop>& h) { return h == t; })) continue;
        hit.emplace_back(t);
        t->TakeDamage(owner, owner->RuntimeBattleStats().attackDamage, criticalDamage);
    }
    // Landing comes after the search, so the last point of the flight still hits.
    if (elapsed >= FlightTime) Land();
}

void Powershot::Land() {
    flying = false;
    if (VisualFXBehaviour* s = shot.Get(); s && s->gameObject()->activeInHierarchy()) s->Stop();
    shot.Reset();
}

void Powershot::OnEnd() {
    Ability::OnEnd();
    if (engine::ParticleSystem* ps = particleFx.Get()) ps->Stop();
}

void Powershot::OnDisable() {
    Ability::OnDisable();
    // The owner left the field: its shot hits no more.
    Land();
    hit.clear();
}
