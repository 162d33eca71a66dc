#include "game/abilities/Bulwark.h"

#include "engine/math/Random.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(Bulwark, Ability)

namespace {
// Set while a reflected hit is being dealt: a guard that meets it blocks it but never sends it
// back, or two guards facing each other would pass one hit between them for ever.
bool dealingReflection = false;

struct ReflectionScope {
    ReflectionScope() { dealingReflection = true; }
    ~ReflectionScope() { dealingReflection = false; }
    ReflectionScope(const ReflectionScope&) = delete;
    ReflectionScope& operator=(const ReflectionScope&) = delete;
};
}  // namespace

void Bulwark::Reflect(engine::TypeBuilder<Bulwark>& t) {
    t.Field("damageReflection", &Bulwark::damageReflection)
        .Field("chanceToKnock", &Bulwark::chanceToKnock)
        .Field("psBuffFX", &Bulwark::psBuffFX);
}

void Bulwark::OnStart() {
    Ability::OnStart();
    guarding = true;
    if (engine::ParticleSystem* ps = psBuffFX.Get()) ps->Play();
}

void Bulwark::OnEnd() {
    Ability::OnEnd();
    guarding = false;
    if (engine::ParticleSystem* ps = psBuffFX.Get()) ps->Stop();
}

bool Bulwark::IsGuarding() const {
    // With a guard effect the guard lasts exactly as long as it plays.
    const engine::ParticleSystem* ps = psBuffFX.Get();
    return guarding && (!ps || ps->isPlaying());
}

bool Bulwark::ApplyDamageTakenModifier(Unit* sender, float damage) {
    // A hit with no attacker comes from no side: the guard cannot face it.
    if (!IsGuarding() || !sender || !owner) return false;
    const engine::Vector3 to = sender->Position() - transform().position();
    if (to.sqrMagnitude() > 0.0f && engine::Vector3::Angle(transform().forward(), to) > 90.0f) return false;
    if (dealingReflection) return true;
    {
        ReflectionScope scope;
        sender->TakeDamage(owner, damageReflection * damage / 100.0f, 0.0f);
    }
    if (engine::Random::value() < chanceToKnock / 100.0f)
        if (auto* troop = dynamic_cast<Troop*>(sender)) troop->TakeStatus(owner, TroopStatus::Fall, 0.0f);
    return true;
}
