#include "game/units/RectangleFormationGrid.h"

HELLAS_REGISTER_COMPONENT(RectangleFormationGrid, engine::Component)

void RectangleFormationGrid::Reflect(engine::TypeBuilder<RectangleFormationGrid>& t) {
    t.Field("maxLayerCount", &RectangleFormationGrid::maxLayerCount);
}
void RectangleFormationGrid::Awake() { formationBounds = {transform().position(), {}}; }
void RectangleFormationGrid::CalculateWarriorsDefPos(const std::vector<engine::PooledHandle<TroopWarrior>>&) {}
bool RectangleFormationGrid::ArrangeForLeader(Troop*) { return false; }
engine::Vector3 RectangleFormationGrid::GridPosition(float, float) const { return transform().position(); }
