#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "game/units/DynamicUnit.h"
#include "game/units/IFormationGrid.h"
#include "game/defs/UnitEnums.h"

class Troop;
class TroopHunter;
class TroopWarrior;
class VisualFXBehaviour;
namespace engine {
class ParticleSystem;
}

// A side's castle: a moving unit that is also the side's economy. It keeps the food stock, the
// queue of troop orders prepared one at a time, the population of its living troops, the
// garrison and the built-in archers on its walls.
class Castle : public DynamicUnit {
    HELLAS_COMPONENT(Castle)
public:
    static void Reflect(engine::TypeBuilder<Castle>& t);
    Castle() { isCastle = true; }
    using SpawnCallback = std::function<void(Troop*)>;
    using OrderChanged = std::function<void(AllTroopName, std::int32_t)>;

    void DoUpdate(float deltaTime) override;
    engine::Vector3 HeadHUDPosition() const override;
    void TakeDamage(Unit* attacker, float damage, float critical) override;
    void BackToTheDust() override;

    // Pays and queues one order; false (nothing changed) when the stock cannot pay, or the
    // castle is destroyed. The id names this order for CancelOrder.
    bool OrderSpawn(AllTroopName name, float time, std::int32_t foodCost, std::int32_t populationSlots,
                    SpawnCallback callback = {});
    std::uint32_t LastOrderId() const { return lastOrderId; }
    // Cancels every queued order of that name, each refunded what it paid.
    void RemoveSpawn(AllTroopName name);
    // Cancels that one order with its refund; false when no queued order has the id.
    bool CancelOrder(std::uint32_t id);
    std::int32_t CountTroopsByName(AllTroopName name, bool includeOrders) const;
    void TakeManufacturedFood(TroopHunter* hunter);
    bool TryUseAvailableFood(std::int32_t amount);
    // Counts a spawned troop into the population; called by the side's team manager.
    void RegisterTroop(Troop* troop);
    void UpdateChangedOrderCount(AllTroopName name);

    bool TryImportTroop(Troop* troop);
    bool TryExportTroops(Troop* troop);
    // The troop left the field from inside (death, a cleared pool): its place and population go.
    void ForgetGarrisoned(Troop* troop);
    bool IsReadyImportTroop() const;
    engine::Vector3 PickARandomPosGate() const;
    void RefreshSnipperArchers();
    static bool InfiniteCameraCanSeePoint(const engine::Vector3& point);

    IFormationGrid* FormationGrid() const { return formationGrid.Get(); }
    std::int32_t LimitPopulation() const;
    bool IsReduceCooldownPercent() const;
    bool IsSpawning() const { return isSpawning; }
    std::size_t QueuedOrders() const { return spawnOrder.size(); }
    const std::vector<engine::PooledHandle<TroopWarrior>>& BuiltInArchers() const { return builtInArchers; }
    std::int32_t ImportPopulationCount() const { return importPopulationCount; }
    bool IsDestroyed() const { return destroyed; }
    // The effect template shown when the castle falls.
    const std::string& VfxBreaking() const { return vfxBreaking; }
    // Archers made elsewhere take the wall places in order (tools and tests); entries may be none.
    void SetBuiltInArchers(const std::vector<TroopWarrior*>& archers);
    // How many archers a garrison of that population shows on this castle's walls.
    std::int32_t ShownArcherCount(std::int32_t garrisonPopulation) const;

    OrderChanged CbOnOrderChanged;
    std::int32_t PopulationCount = 0;
    std::vector<std::int32_t> SpawnOrderCounts;
    std::vector<float> SpawnOrderPreps;
    std::vector<std::int32_t> SpawnedCounts;
    std::int32_t ManufacturedFoods = 0;
    float BonusArcherDamageMult = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Routine DelayedGenerateArchers();

    std::vector<engine::Handle<engine::GameObject>> wheels;
    std::vector<engine::Handle<engine::GameObject>> archerPositions;
    float troopImportCd = 0.1f;
    std::int32_t limitPopulation = 50;
    engine::Handle<engine::GameObject> gatePosition;
    engine::Handle<engine::ParticleSystem> psHitImpact;
    std::string vfxBreaking;  // effect template name
    engine::Vector3 headHUDOffset;
    AllTroopName guardianSkinPrefab = AllTroopName::Bowman;
    float guardianAtkDamage = 0.0f;
    float guardianAtkRange = 0.0f;

private:
    struct Order {
        std::uint32_t id = 0;
        AllTroopName name = AllTroopName::Hunter;
        SpawnCallback callback;
        std::int32_t cost = 0;
        float time = 0.0f;
        std::int32_t populationSlots = 0;
    };
    struct Garrisoned {
        engine::PooledHandle<Troop> troop;
        std::int32_t population = 0;
    };
    // A model piece as it stood before it broke off, so a reused castle stands whole again.
    struct Piece {
        engine::Handle<engine::GameObject> object;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
        int layer = 0;
        engine::Handle<engine::Component> addedCollider;
        engine::Handle<engine::Component> addedBody;
    };
    engine::Routine DoSpawnOrdered(std::int32_t populationSlots);
    void StartSpawnLoop(std::int32_t populationSlots);
    bool IsFrontOrder(std::uint32_t id) const;
    void SpawnFrontOrder();
    void ForgetGoneGarrison();
    void BreakIntoPieces();
    void RestorePieces();
    static bool ValidName(AllTroopName name);

    FormationGridRef formationGrid;
    std::vector<engine::PooledHandle<TroopWarrior>> builtInArchers;
    std::vector<Garrisoned> importedTroops;
    float nextValidTimeToImport = 0.0f;
    std::int32_t importPopulationCount = 0;
    std::vector<Order> spawnOrder;
    std::uint32_t lastOrderId = 0;
    bool isSpawning = false;
    bool destroyed = false;
    std::vector<Piece> brokenPieces;
    engine::RoutineHandle spawnRoutine;
    engine::RoutineHandle archersRoutine;
};
