/*
 * Lays out a side's defence points as rows of cells in front of the grid's transform and gives
 * them to warriors by sorting order, lower orders taking the rows nearer the transform. Each
 * calculation counts the eligible warriors per order, plans which order owns which row, then lets
 * every cell pick the nearest warrior left. The filled rows give the bounds, and the bounds give
 * the leader points ahead of them. Arranging a leader reads those stored points, so it follows the
 * latest calculation rather than the transform's current place.
 */
#include "game/units/RectangleFormationGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Quaternion.h"
#include "game/units/TroopWarrior.h"

HELLAS_REGISTER_COMPONENT(RectangleFormationGrid, engine::Component)

void RectangleFormationGrid::Reflect(engine::TypeBuilder<RectangleFormationGrid>& t) {
    t.Field("maxLayerCount", &RectangleFormationGrid::maxLayerCount);
}

// Until the first calculation the bounds are a box of zero size at the grid's position.
void RectangleFormationGrid::Awake() {
    maxLayerCount = std::max(maxLayerCount, 0);
    SizeScratch();
    formationBounds = {transform().position(), {}};
}

// Runs again at each calculation, but reassigns a buffer only when its size has changed, so
// repeated calculations reuse the memory.
void RectangleFormationGrid::SizeScratch() {
    const auto layers = static_cast<std::size_t>(std::max(maxLayerCount, 0));
    if (layerCounts.size() != layers) layerCounts.assign(layers, 0);
    const auto rows = static_cast<std::size_t>(std::max(Rows(), 0));
    if (rowPlan.size() != rows) rowPlan.assign(rows, -1);
}

namespace {
// Built from forward and world up, so a roll of the transform does not tilt the rows sideways.
engine::Quaternion Facing(const engine::Transform& t) {
    return engine::Quaternion::LookRotation(t.forward(), engine::Vector3::up);
}
}  // namespace

// Columns are centred on the transform while rows start at it: with 5 columns spaced 2 apart, x =
// 0 lies 4 to the left and x = 4 lies 4 to the right. Fractions are valid and give cell edges.
engine::Vector3 RectangleFormationGrid::GridPosition(float x, float y) const {
    const float w = static_cast<float>(GRID_SIZE_WIDTH);
    const engine::Vector3 local(spacing.x * x - spacing.x * (w - 1.0f) / 2.0f, 0.0f, spacing.y * y);
    return transform().position() + Facing(transform()) * local;
}

void RectangleFormationGrid::CalculateWarriorsDefPos(
    const std::vector<engine::PooledHandle<TroopWarrior>>& troopWarriors) {
    SizeScratch();
    const int width = GRID_SIZE_WIDTH;
    const int rows = static_cast<int>(rowPlan.size());
    const int layers = static_cast<int>(layerCounts.size());

    candidates.clear();
    std::fill(layerCounts.begin(), layerCounts.end(), 0);
    for (const auto& h : troopWarriors) {
        TroopWarrior* w = h.Get();
        if (!w) continue;
        const TroopBehaviours b = w->CurrentBehaviour();
        if (b != TroopBehaviours::Defense && b != TroopBehaviours::Attack) continue;
        // An order past the grid's layers has no rows: such a warrior keeps its point.
        if (w->SortingOrder() >= layers) continue;
        candidates.push_back(w);
        ++layerCounts[w->SortingOrder()];
    }

    // Orders that would need rows past the grid get what is left; the rest keep their points.
    std::fill(rowPlan.begin(), rowPlan.end(), -1);
    int planned = 0;
    for (int k = 0; k < layers && planned < rows; ++k) {
        const int n = layerCounts[static_cast<std::size_t>(k)];
        if (n <= 0) continue;
        // Rounds up to whole rows: at width 5, 5 warriors take one row and 6 take two. Counts of
        // 7, 0 and 3 plan the rows as orders 0, 0, 2.
        const int take = std::min((n - 1) / width + 1, rows - planned);
        for (int r = 0; r < take; ++r) rowPlan[static_cast<std::size_t>(planned++)] = k;
    }

    const engine::Quaternion facing = Facing(transform());
    const engine::Vector3 forward = facing * engine::Vector3::forward;
    const engine::Vector3 right = facing * engine::Vector3::right;
    int highestRow = 0;
    for (int j = 0; j < planned; ++j) {
        const int order = rowPlan[static_cast<std::size_t>(j)];
        for (int b = 0; b < width; ++b) {
            const engine::Vector3 point = GridPosition(static_cast<float>(b), static_cast<float>(j));
            std::size_t best = candidates.size();
            float bestDistance = std::numeric_limits<float>::infinity();
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                TroopWarrior* w = candidates[i];
                if (!w || w->SortingOrder() != order) continue;
                // Strictly nearer only, so ties go to the warrior earlier in the list.
                const float d = (w->Position() - point).sqrMagnitude();
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            // The order has run out of warriors; the cell stays empty rather than going to the
            // next order.
            if (best == candidates.size()) continue;
            candidates[best]->DefensePosition = point;
            candidates[best]->DefenseDirection = forward;
            // Emptying the entry keeps a warrior from being given a second point.
            candidates[best] = nullptr;
            highestRow = j;
        }
    }

    // Half a cell of margin surrounds the filled rows; with nobody placed, the box still covers
    // one row.
    const engine::Vector3 c1 = GridPosition(-0.5f, -0.5f);
    const engine::Vector3 c2 = GridPosition(static_cast<float>(width) - 0.5f, static_cast<float>(highestRow) + 0.5f);
    formationBounds.center = (c1 + c2) * 0.5f;
    formationBounds.size = {std::abs(c2.x - c1.x), 1.0f, std::abs(c2.z - c1.z)};

    // With forward along world x this is the depth of the rows: three filled rows spaced 1.5 apart
    // give 4.5, one spacing past the last row.
    const float depth = formationBounds.size.x;
    leaderPos[0] = transform().position() + forward * depth;
    leaderPos[1] = leaderPos[0] + right * 2.0f - forward * 0.25f;
    leaderPos[2] = leaderPos[0] - right * 2.0f - forward * 0.25f;
    // These are raw pointers, so none is kept past the call.
    candidates.clear();
}

Troop* RectangleFormationGrid::LeaderAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(leaders.size())) return nullptr;
    return leaders[static_cast<std::size_t>(slot)].Get();
}

// With no asking troop the side is not compared, and only an empty slot or a dead holder counts as
// free.
bool RectangleFormationGrid::SlotIsFree(int slot, const Troop* asking) const {
    const Troop* holder = LeaderAt(slot);
    return !holder || !holder->IsAlive() || (asking && holder->TeamIndex() != asking->TeamIndex());
}

// A leader that already holds a slot keeps it, and calling again only renews its move and turn.
bool RectangleFormationGrid::ArrangeForLeader(Troop* leader) {
    if (!leader) return false;
    int slot = -1;
    for (int i = 0; i < static_cast<int>(leaders.size()); ++i)
        if (LeaderAt(i) == leader) slot = i;
    if (slot < 0) {
        // A slot whose leader died or left the side is open to a new leader.
        for (int i = 0; i < static_cast<int>(leaders.size()); ++i)
            if (SlotIsFree(i, leader)) leaders[static_cast<std::size_t>(i)].Reset();
        auto open = std::find_if(leaders.begin(), leaders.end(), [](const auto& h) { return !h.Get(); });
        if (open == leaders.end()) return false;
        open->Reset(leader);
        // Stable, so equal strengths keep their slots from one arrival to the next.
        std::stable_sort(leaders.begin(), leaders.end(), [](const auto& a, const auto& b) {
            const Troop* x = a.Get();
            const Troop* y = b.Get();
            if (!x || !y) return x && !y;
            return x->EstimatedStrength() > y->EstimatedStrength();
        });
        for (int i = 0; i < static_cast<int>(leaders.size()); ++i)
            if (LeaderAt(i) == leader) slot = i;
    }
    const engine::Vector3 forward = Facing(transform()) * engine::Vector3::forward;
    // The turn is asked for only when the move returns true, while the result is true for any
    // leader holding a slot.
    if (leader->MoveToPosition(leaderPos[static_cast<std::size_t>(slot)], 0.0f)) leader->LookToDirection(forward, 0.0f);
    return true;
}
