/*
 * Heals the allies in the owner's sight when the cast's event arrives. CheckIsReady lets the cast
 * go ahead once one ally or the owner is below base hit points. OnEventEmit then heals the whole
 * list without testing for wounds, by the owner's attack damage at that moment.
 */
#include "game/abilities/HealingSalve.h"

#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(HealingSalve, Ability)

namespace {
// Current hit points are compared with the base value, so a unit at exactly its base is not hurt.
bool Hurt(const Unit* u) { return u->RuntimeBattleStats().hitPoint < u->BaseBattleStats().hitPoint; }

// Looking straight up, with a roll that stays fixed.
engine::Quaternion LookingUp() { return engine::Quaternion::LookRotation(engine::Vector3::up, engine::Vector3::forward); }
}  // namespace

void HealingSalve::Reflect(engine::TypeBuilder<HealingSalve>& t) {
    t.Field("vfxHealingSelf", &HealingSalve::vfxHealingSelf).Field("vfxHealingAlly", &HealingSalve::vfxHealingAlly);
}

bool HealingSalve::CheckIsReady() {
    if (!owner) return false;
    for (const auto& h : owner->AllAlliesInSight())
        if (const DynamicUnit* u = h.Get(); u && Hurt(u)) return true;
    return Hurt(owner);
}

void HealingSalve::OnEventEmit(const std::string&) {
    if (!owner) return;
    VisualFXManager* fx = VisualFXManager::Instance();
    if (fx && !vfxHealingSelf.empty())
        fx->SpawnVisualFX(vfxHealingSelf, nullptr, transform().position() + engine::Vector3::up * 0.1f, LookingUp());
    const float amount = owner->RuntimeBattleStats().attackDamage;
    for (const auto& h : owner->AllAlliesInSight()) {
        DynamicUnit* u = h.Get();
        if (!u) continue;
        u->TakeHealth(amount);
        if (fx && !vfxHealingAlly.empty()) fx->SpawnVisualFX(vfxHealingAlly, nullptr, u->Position(), LookingUp());
    }
}
