#include "game/units/UnitManager.h"

#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopPool.h"

HELLAS_REGISTER_COMPONENT(UnitManager, engine::Component)

void UnitManager::Reflect(engine::TypeBuilder<UnitManager>&) {}

// Stub bodies until the unit manager's own work lands.
TroopPool* UnitManager::TroopPool() { return nullptr; }
CastlePool* UnitManager::CastlePool() { return nullptr; }
DeadDeerPool* UnitManager::DeadDeerPool() { return nullptr; }
bool UnitManager::Pause() { return false; }
void UnitManager::SetPause(bool) {}
Troop* UnitManager::SpawnTroop(const std::string&, std::uint8_t, const engine::Vector3&, const engine::Quaternion&,
                               std::span<const std::int32_t>, std::int32_t, const TroopCallback&, float, bool, bool) {
    return nullptr;
}
Troop* UnitManager::SpawnTroop(const std::string&, std::uint8_t, const engine::Vector3&, const engine::Quaternion&,
                               const UnitBattleStats&, std::span<const std::int32_t>, std::int32_t,
                               const TroopCallback&, float, bool, bool, bool) {
    return nullptr;
}
Troop* UnitManager::SpawnTroopStandard(const std::string&, std::uint8_t, const engine::Vector3&,
                                       const engine::Quaternion&, const UnitBattleStats&,
                                       std::span<const std::int32_t>, std::int32_t, float, TroopEnamelStyle, bool,
                                       bool) {
    return nullptr;
}
TroopGod* UnitManager::SpawnGod(const std::string&, std::uint8_t, const engine::Vector3&) { return nullptr; }
Castle* UnitManager::SpawnCastle(const std::string&, std::uint8_t, const engine::Vector3&, const engine::Quaternion&,
                                 float, std::int32_t, std::span<const std::int32_t>) {
    return nullptr;
}
Castle* UnitManager::SpawnOstrelHorse(std::uint8_t, const engine::Vector3&, const engine::Quaternion&,
                                      std::span<const UnitRoammingData>, std::int32_t, const CastleCallback&) {
    return nullptr;
}
bool UnitManager::SpawnDeadDeer(const engine::Vector3&, const engine::Quaternion&, float) { return false; }
void UnitManager::ClearAll() {}
void UnitManager::GetAllUnitActive(std::vector<Unit*>& out) { out.clear(); }
void UnitManager::HandleCbOnHitPointZero(Unit*) {}
void UnitManager::ChangeTroopTextures(const std::string&, Troop*, int) {}
bool UnitManager::InfiniteCameraCanSeePoint(const engine::Vector3&) { return false; }
