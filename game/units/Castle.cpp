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

// Stub bodies until the castle's own work lands.
bool Castle::OrderSpawn(AllTroopName, float, std::int32_t, std::int32_t, SpawnCallback) { return false; }
void Castle::RemoveSpawn(AllTroopName) {}
std::int32_t Castle::CountTroopsByName(AllTroopName, bool) const { return 0; }
void Castle::TakeManufacturedFood(TroopHunter*) {}
bool Castle::TryUseAvailableFood(std::int32_t) { return false; }
void Castle::RegisterTroop(Troop*) {}
void Castle::UpdateChangedOrderCount(AllTroopName) {}
bool Castle::TryImportTroop(Troop*) { return false; }
bool Castle::TryExportTroops(Troop*) { return false; }
bool Castle::IsReadyImportTroop() const { return true; }
engine::Vector3 Castle::PickARandomPosGate() const { return Position(); }
void Castle::RefreshSnipperArchers() {}
bool Castle::InfiniteCameraCanSeePoint(const engine::Vector3&) { return false; }
std::int32_t Castle::LimitPopulation() const { return limitPopulation; }
bool Castle::IsReduceCooldownPercent() const { return false; }
