#include "game/units/Castle.h"

HELLAS_REGISTER_COMPONENT(Castle, DynamicUnit)

void Castle::Reflect(engine::TypeBuilder<Castle>&) {}
void Castle::DoUpdate(float deltaTime) { DynamicUnit::DoUpdate(deltaTime); }
engine::Vector3 Castle::HeadHUDPosition() const { return DynamicUnit::HeadHUDPosition(); }
void Castle::TakeDamage(Unit* attacker, float damage, float critical) { DynamicUnit::TakeDamage(attacker, damage, critical); }
void Castle::BackToTheDust() {}
void Castle::Awake() { DynamicUnit::Awake(); }
void Castle::OnEnable() { DynamicUnit::OnEnable(); }
void Castle::OnDisable() {
    DynamicUnit::OnDisable();
    BonusArcherDamageMult = 0.0f;
}
