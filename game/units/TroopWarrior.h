#pragma once
#include <cstdint>

#include "game/units/Troop.h"

class IFormationGrid;
enum class ArmyState : std::int32_t;

// A fighting troop that takes part in its side's formation: it holds the defence point the grid
// gives it, roams from it on a budget, patrols, and marches on the enemy when its side attacks.
class TroopWarrior : public Troop {
    HELLAS_COMPONENT(TroopWarrior)
public:
    static void Reflect(engine::TypeBuilder<TroopWarrior>& t);

    std::uint8_t SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(std::uint8_t order) { sortingOrder = order; }
    engine::Vector3 DefensePosition;
    engine::Vector3 DefenseDirection;

protected:
    void OnEnable() override;
    void OnDisable() override;

    std::uint8_t sortingOrder = 0;
    float maxRoammingDur = 0.0f;
    float maxDistAllow = 0.0f;
    bool needSteadyPosition = false;
    IFormationGrid* formationGrid = nullptr;
    std::int32_t lastSyncedArmyState = 0;
};
