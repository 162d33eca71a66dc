#include "game/units/TeamManager.h"

#include "game/units/Castle.h"
#include "game/units/TroopWarrior.h"

HELLAS_REGISTER_COMPONENT(TeamManager, engine::Component)

void TeamManager::Reflect(engine::TypeBuilder<TeamManager>& t) { t.Field("TeamIndex", &TeamManager::TeamIndex); }

Castle* TeamManager::MainCastle() const { return mainCastle.Get(); }
void TeamManager::SetMainCastle(Castle* castle) { mainCastle.Reset(castle); }

// Stub bodies until the team manager's own work lands.
void TeamManager::InitializeUnitsData(std::vector<UnitRoammingData> data) { unitsRoammingData = std::move(data); }
void TeamManager::InitializeCastle(const std::string&, float, std::int32_t, std::span<const std::int32_t>) {}
void TeamManager::SetArmyState(ArmyState state, bool) { CurrentArmyState = state; }
Troop* TeamManager::SpawnTroop(AllTroopName, bool) { return nullptr; }
engine::Vector3 TeamManager::GetSpawnPos() const { return transform().position(); }
void TeamManager::RegisterTroop(Troop*) {}
void TeamManager::UnregisterTroop(Troop*) {}
void TeamManager::RefreshWarriorsDefPos() {}
const std::vector<std::int32_t>* TeamManager::TryGetTalentLevels(const std::string&) const { return nullptr; }
TroopClothSets TeamManager::TryGetEquipedClothSet(const std::string&) const { return TroopClothSets::None; }
const UnitRoammingData* TeamManager::TryGetUnitRoammingDataAlly(AllTroopName) const { return nullptr; }
bool TeamManager::TryGetApplySkinArtifact(const std::string&) const { return false; }
PriorityUnitType TeamManager::TryGetPriorityUnit(const std::string&) const { return PriorityUnitType::Default; }
