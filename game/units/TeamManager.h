#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "game/data/UnitRoammingData.h"
#include "game/defs/TroopClothSets.h"
#include "game/units/IFormationGrid.h"
#include "game/units/UnitCallback.h"
#include "game/defs/UnitEnums.h"

class Unit;

class Castle;
class Troop;
class TroopWarrior;

// A side's army order; a troop's behaviour follows it as order + 1 (only warriors attack).
enum class ArmyState : std::int32_t { Entrench = 0, Defense = 1, Attack = 2 };

// One side of the battle: its anchor (this object's place and facing), its castle and formation
// grid, the registry of its living troops and the side's army order.
class TeamManager : public engine::Component {
    HELLAS_COMPONENT(TeamManager)
public:
    static void Reflect(engine::TypeBuilder<TeamManager>& t);

    std::uint8_t TeamIndex = 0;
    ArmyState CurrentArmyState = ArmyState::Defense;

    // None once the grid's object is gone.
    IFormationGrid* FormationGrid() const { return formationGrid.Get(); }
    Castle* MainCastle() const;
    void SetMainCastle(Castle* castle);
    float AllTroopsStrength() const { return allTroopsStrength; }
    float AllTroopsDamageTaken() const { return allTroopsDamageTaken; }
    const std::vector<engine::PooledHandle<Troop>>& ManagedTroops() const { return managedTroops; }
    const std::vector<engine::PooledHandle<TroopWarrior>>& ManagedWarriors() const { return managedWarriors; }

    void InitializeUnitsData(std::vector<UnitRoammingData> unitsRoammingData);
    void InitializeCastle(const std::string& castleName, float castleHitpoint, std::int32_t castleDefaultFood,
                          std::span<const std::int32_t> talentLevels);
    void SetArmyState(ArmyState state, bool force);
    Troop* SpawnTroop(AllTroopName troopNameType, bool registerTroop);
    engine::Vector3 GetSpawnPos() const;
    void RegisterTroop(Troop* troop);
    // A troop leaving the field without dying; safe to call for a troop not registered.
    void UnregisterTroop(Troop* troop);
    void RefreshWarriorsDefPos();
    void ClearTroopsDamageCounter() { allTroopsDamageTaken = 0.0f; }

    // Look-ups in the side's unit records by template name (exact match, first wins).
    const std::vector<std::int32_t>* TryGetTalentLevels(const std::string& troopName) const;
    TroopClothSets TryGetEquipedClothSet(const std::string& troopName) const;
    const UnitRoammingData* TryGetUnitRoammingDataAlly(AllTroopName allTroopName) const;
    bool TryGetApplySkinArtifact(const std::string& troopName) const;
    PriorityUnitType TryGetPriorityUnit(const std::string& troopName) const;

protected:
    void Awake() override;

private:
    void OnTroopHitPointZero(Unit* unit);
    void OnTroopTakeDamage(Unit* attacker, float damage);
    void OnTroopLeaveField(Unit* unit);
    // Random point behind the anchor, `back` behind it and up to 2.5 to either side.
    engine::Vector3 PointBehindAnchor(float back) const;
    UnitRoammingData* FindRecord(const std::string& troopName) const;

    // Bound once (on first use: a binding needs the live object), so taking the hooks off a
    // falling troop builds nothing.
    void BindHooks();
    UnitCallback<Unit*>::Handler hitPointZeroHook;
    UnitCallback<Unit*, float>::Handler takeDamageHook;
    UnitCallback<Unit*>::Handler leaveFieldHook;

    FormationGridRef formationGrid;
    engine::PooledHandle<Castle> mainCastle;
    float allTroopsStrength = 0.0f;
    float allTroopsDamageTaken = 0.0f;
    std::vector<engine::PooledHandle<Troop>> managedTroops;
    std::vector<engine::PooledHandle<TroopWarrior>> managedWarriors;
    // Mutable: a record caches its dressed template name and kind on first read.
    mutable std::vector<UnitRoammingData> unitsRoammingData;
    // A castle placed in the scene, taken as the side's castle when the manager wakes.
    engine::Handle<Castle> sceneCastle;
    engine::Handle<engine::GameObject> runtimeGrid;
    // The list a change of army order walks, so behaviours that unregister troops are safe.
    std::vector<engine::PooledHandle<Troop>> orderScratch;
};
