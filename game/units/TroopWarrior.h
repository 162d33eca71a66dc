#pragma once
#include <cstdint>

#include "game/units/IFormationGrid.h"
#include "game/units/Troop.h"

class Castle;
enum class ArmyState : std::int32_t;

// A fighting troop that takes part in its side's formation: it holds the defence point the grid
// gives it, roams from it on a budget, patrols, and marches on the enemy when its side attacks.
class TroopWarrior : public Troop {
    HELLAS_COMPONENT(TroopWarrior)
public:
    static void Reflect(engine::TypeBuilder<TroopWarrior>& t);
    // How far past the centre line an attack march goes.
    static constexpr float AttackMarchPastCentre = 25.0f;
    // A defending leader breaks off a chase this far from its formation.
    static constexpr float LeaderChaseLimit = 25.0f;

    // The formation grid of that side; none outside a battle.
    static IFormationGrid* SideFormationGrid(std::uint8_t team);

    std::uint8_t SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(std::uint8_t order) { sortingOrder = order; }
    engine::Vector3 DefensePosition;
    engine::Vector3 DefenseDirection;

    void OnApplyBehaviour(TroopBehaviours previous, TroopBehaviours next) override;
    void DoAttackBehaviour(float deltaTime) override;
    void DoPatrolBehaviour(float deltaTime) override;
    void DoDefenceBehaviour(float deltaTime) override;
    void DoPatrolLeaderBehaviour(float deltaTime);

    // Where an attack march heads: the defence point carried past the centre line.
    engine::Vector3 AttackMarchTarget() const;
    // The roaming budget left (seconds, weighted by distance) and the free distance around the point.
    float MaxRoammingDur() const { return maxRoammingDur; }
    float MaxDistAllow() const { return maxDistAllow; }
    void SetRoammingBudget(float duration, float distAllow) {
        maxRoammingDur = duration;
        maxDistAllow = distAllow;
    }
    // On its way back to its point; it fights again once there and facing the front.
    bool NeedSteadyPosition() const { return needSteadyPosition; }
    // The side's grid, taken again at each enable; none once the grid is gone.
    IFormationGrid* FormationGrid() const { return formationGrid.Get(); }
    void SetFormationGrid(IFormationGrid* grid) { formationGrid.Reset(grid); }
    ArmyState LastSyncedArmyState() const { return lastSyncedArmyState; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The first castle of the warrior's own side, or none.
    Castle* HomeCastle();
    void DrawRoammingBudget();

    std::uint8_t sortingOrder = 0;
    float maxRoammingDur = 0.0f;
    float maxDistAllow = 0.0f;
    bool needSteadyPosition = false;
    FormationGridRef formationGrid;
    ArmyState lastSyncedArmyState{};
};
