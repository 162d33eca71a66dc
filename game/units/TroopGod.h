#pragma once
#include <cstdint>

#include "engine/core/PooledHandle.h"
#include "game/units/TroopWarrior.h"


// A god or hero: a leader that judges its neighbourhood and holds a leader point of its side.
// At each neighbour scan it weighs the allies and enemies it sees; its Defense and Patrol
// behaviours decide from those figures whether to fight, stay with its army, guard the weakest
// ally or take its place in the formation.
class TroopGod : public Troop {
    HELLAS_COMPONENT(TroopGod)
public:
    static void Reflect(engine::TypeBuilder<TroopGod>& t);
    // Fewer allies in sight than this, or no more strength than the next, and a defending god patrols.
    static constexpr std::size_t DefenseMinAllies = 5;
    static constexpr std::int32_t DefenseMinStrength = 1600;
    // The enemy's gods stay with their army from this many allies on.
    static constexpr std::size_t PatrolMinAllies = 2;
    // How far the player's gods may drift from the formation (Defense) or their allies (Entrench).
    static constexpr float DefenseRegroupDistance = 25.0f;
    static constexpr float EntrenchRegroupDistance = 10.0f;

    // Gods and heroes keep their looks whatever they wear.
    bool CostumeChangesLook() const override { return false; }

    void DoUpdate(float deltaTime) override;
    void OnApplyBehaviour(TroopBehaviours previous, TroopBehaviours next) override;
    void DoPatrolBehaviour(float deltaTime) override;
    void DoDefenceBehaviour(float deltaTime) override;

    // Weighs the allies and enemies of the last neighbour scan.
    void StatisticsNeighbors();
    // Current hit points per strength point; a strength below 1 counts as 1.
    static float HitPointsPerStrength(const Unit* unit);
    // At least as strong, and the enemy's damage record ahead by no more than the strength ratio.
    bool AlliesAreStronger() const;

    Troop* WeaknessAlly() const { return weaknessAlly.Get(); }
    Troop* StrongestEnemy() const { return strongestEnemy.Get(); }
    std::int32_t AlliesStrength() const { return alliesStrength; }
    std::int32_t EnemiesStrength() const { return enemiesStrength; }
    float AlliesDmgAdvantage() const { return alliesDmgAdvantage; }
    float EnemiesDmgAdvantage() const { return enemiesDmgAdvantage; }
    const engine::Vector3& AlliesTroopAvgPos() const { return alliesTroopAvgPos; }
    ArmyState LastSyncedArmyState() const { return lastSyncedArmyState; }
    // The side's grid, taken again at each enable; none once the grid is gone.
    IFormationGrid* FormationGrid() const { return formationGrid.Get(); }
    void SetFormationGrid(IFormationGrid* grid) { formationGrid.Reset(grid); }

    std::int32_t combativeRate = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DoPatrolPlayerSide(float deltaTime, IFormationGrid* grid);
    void DoPatrolEnemySide(float deltaTime, IFormationGrid* grid);
    // True while the player's god keeps fighting or moving within reach of where it belongs.
    bool StaysInFight(float deltaTime, bool withinReach);
    void LookTowardWhenStill(const engine::Vector3& point);
    static engine::Vector3 GridPosition(IFormationGrid* grid);

    FormationGridRef formationGrid;
    engine::PooledHandle<Troop> weaknessAlly;
    engine::PooledHandle<Troop> strongestEnemy;
    std::int32_t alliesStrength = 1;
    std::int32_t enemiesStrength = 1;
    float alliesDmgAdvantage = 1.0f;
    float enemiesDmgAdvantage = 1.0f;
    engine::Vector3 alliesTroopAvgPos;
    ArmyState lastSyncedArmyState{};
};
