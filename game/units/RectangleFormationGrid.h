#pragma once
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "game/units/IFormationGrid.h"

// Five columns wide in front of the side's castle, growing forward row by row; lower sorting
// orders stand in the rows nearer the castle. Three leader points lie in front of the last row.
class RectangleFormationGrid : public engine::Component, public IFormationGrid {
    HELLAS_COMPONENT(RectangleFormationGrid)
public:
    static void Reflect(engine::TypeBuilder<RectangleFormationGrid>& t);
    static constexpr int GRID_SIZE_WIDTH = 5;
    static constexpr int GRID_SIZE_HEIGHT = 10;

    void CalculateWarriorsDefPos(const std::vector<engine::PooledHandle<TroopWarrior>>& troopWarriors) override;
    bool ArrangeForLeader(Troop* leader) override;
    engine::Transform* InstanceTransform() override { return &transform(); }
    FormationBox FormationBounds() const override { return formationBounds; }
    engine::Vector2 Spacing() const override { return spacing; }
    void SetSpacing(const engine::Vector2& s) override { spacing = s; }

    // Column x, row y (halves allowed) in world space.
    engine::Vector3 GridPosition(float x, float y) const;
    int MaxLayerCount() const { return maxLayerCount; }
    int Rows() const { return maxLayerCount + GRID_SIZE_HEIGHT; }
    const std::array<engine::Vector3, 3>& LeaderPositions() const { return leaderPos; }
    // The troop holding leader slot i, or none when the slot is free.
    Troop* LeaderAt(int slot) const;

protected:
    void Awake() override;

private:
    // Free: never taken, or held by a troop that died, was recycled or fights for another side.
    bool SlotIsFree(int slot, const Troop* asking) const;
    void SizeScratch();

    int maxLayerCount = 6;
    engine::Vector2 spacing;
    std::array<engine::Vector3, 3> leaderPos{};
    std::array<engine::PooledHandle<Troop>, 3> leaders{};
    FormationBox formationBounds;
    // Scratch of the placement, kept so that a refresh allocates nothing once warm.
    std::vector<TroopWarrior*> candidates;
    std::vector<int> layerCounts;
    std::vector<int> rowPlan;
};
