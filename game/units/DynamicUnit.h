#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/units/Unit.h"
#include "game/defs/UnitEnums.h"

// A unit that moves or turns: troops and castles. It walks to a destination (the navigation
// agent only plans; the unit writes its own transform), is steered through its character
// controller, turns toward a look direction and keeps the nearest enemy and its neighbours in
// sight through spaced-out sphere scans of the physics grid.
class DynamicUnit : public Unit {
    HELLAS_COMPONENT(DynamicUnit)
public:
    static void Reflect(engine::TypeBuilder<DynamicUnit>& t);
    // The neighbour scan looks at no more colliders than this.
    static constexpr std::size_t kMaxNeighbours = 50;
    // Room for one nearest-enemy scan, which sees no ally; a crowd of enemies beyond it is cut
    // at the farthest colliders.
    static constexpr std::size_t kScanCapacity = 256;
    // How many of the nearest enemies a sight scan looks at first.
    static constexpr std::size_t kFirstLook = 8;

    void DoUpdate(float deltaTime) override;
    bool DoMovement(float deltaTime);
    bool MoveToPosition(const engine::Vector3& destination, float stoppingDistance);
    bool LookToDirection(const engine::Vector3& direction, float stoppingAngle);
    // The nearest enemy in sight when it is within attack reach and in front (90 degrees).
    DynamicUnit* NearestEnemyInAtkRange();
    void ScanningFrequency(float deltaTime);
    void ScanNearestEnemyInSight();
    bool ScanNeighborsInSightFrequency(float deltaTime);
    void ScanAllNeighborsInSight();
    PriorityUnitType GetPriorityType();
    void RemoveTarget();
    void MoveWandering(float deltaTime, const engine::Vector3& centre, float range);
    static bool RandomPoint(const engine::Vector3& centre, float min, float max, engine::Vector3& result);
    engine::Vector3 RandomPosAroundMe(float minRadius, float maxRadius, const engine::Vector3& offset);
    engine::Vector3 RandomPosAroundMe(float radius, const engine::Vector3& offset);
    virtual bool CheckIsInjured();
    virtual float CalculateCurrentMoveSpeed();
    void QuickSort(std::vector<DynamicUnit*>& units, int lo, int hi);

    float MovementSpeed() const { return movementSpeed; }
    void SetMovementSpeed(float v) { movementSpeed = v; }
    float AngularSpeed() const { return angularSpeed; }
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float v) { acceleration = v; }
    float CurrentAcceleration() const { return currentAcceleration; }
    float MoveStoppingDist() const { return moveStoppingDist; }
    float LookStoppingAngle() const { return lookStoppingAngle; }
    UnitType GetUnitType() const { return unitType; }
    void SetUnitType(UnitType t) {
        unitType = t;
        convertFromUnitTypeCache = PriorityUnitType::Default;
    }
    PriorityUnitType PriorityUnit() const { return priorityUnit; }
    void SetPriorityUnit(PriorityUnitType p) { priorityUnit = p; }
    DynamicUnitMaterial Material() const { return material; }
    const TroopAnimationSet& AnimationSet() const { return animationSet; }
    TroopAnimationSet& AnimationSet() { return animationSet; }
    engine::NavMeshAgent* NavAgent() const { return nMeshAgent.Get(); }
    float CdScanNearestTarget() const { return cdScanNearestTarget; }
    void SetCdScanNearestTarget(float v) { cdScanNearestTarget = v; }

    DynamicUnit* NearestEnemyInSightRange() const { return nearestEnemyInSightRange.Get(); }
    void SetNearestEnemyInSightRange(DynamicUnit* u) { nearestEnemyInSightRange.Reset(u); }
    Unit* OnWorkingTarget() const { return onWorkingTarget.Get(); }
    // Keeps the target's follower count: a troop counts once on the unit it works on.
    void SetOnWorkingTarget(Unit* u);
    // Results of the last neighbour scan; entries read as none once their unit is recycled.
    const std::vector<engine::PooledHandle<DynamicUnit>>& AllAlliesInSight() const { return allAlliesInSight; }
    const std::vector<engine::PooledHandle<DynamicUnit>>& AllEnemiesInSight() const { return allEnemiesInSight; }

    float LivingTimeElapsed = 0.0f;
    bool IsLeader = false;
    float MutationNotEvadeRate = 0.0f;
    bool IsSelectedByController = false;
    std::int32_t AllFollowerCount = 0;
    engine::Vector3 MoveDirection;
    engine::Vector3 MoveDestination;
    engine::Vector3 LookDirection;
    engine::Vector3 DeltaPosition;
    engine::Vector3 LastDestinationReached;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool AgentReady() const;
    bool ColliderEnabled() const;

    TroopAnimationSet animationSet;
    float movementSpeed = 3.0f;
    float angularSpeed = 7.0f;
    float acceleration = 1.0f;
    DynamicUnitMaterial material = DynamicUnitMaterial::Organic;
    UnitType unitType = UnitType::None;
    PriorityUnitType priorityUnit = PriorityUnitType::Default;
    engine::Handle<engine::NavMeshAgent> nMeshAgent;
    float moveStoppingDist = 0.1f;
    float lookStoppingAngle = 1.0f;
    float currentAcceleration = 0.0f;
    float cdScanNearestTarget = 0.0f;
    float cdScanInSightNeighbors = 0.0f;
    float cdMoveWandering = 0.0f;
    PriorityUnitType convertFromUnitTypeCache = PriorityUnitType::Default;

private:
    engine::PooledHandle<Unit> onWorkingTarget;
    // The kind this unit was counted as on its working target: 0 not counted, 1 melee, 2 ranged.
    std::uint8_t countedAsFollower = 0;
    bool IsCountedFollower() const;
    engine::PooledHandle<DynamicUnit> nearestEnemyInSightRange;
    std::vector<engine::PooledHandle<DynamicUnit>> allAlliesInSight, allEnemiesInSight;
};
