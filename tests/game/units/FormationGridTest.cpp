/*
 * Checks how a rectangular grid hands out defence points to warriors and three leading slots to
 * gods. Warriors are spawned into a shared list, the grid assigns points from that list, and the
 * tests turn each warrior's defence position back into a column and row. The same calculation sets
 * the formation's bounds and the leader points, so the leader tests run it once with an empty list
 * before placing anyone. Gods stay out of the list and are offered to the grid one at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "game/units/RectangleFormationGrid.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopWarrior.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class FormationGridTest : public BattleFixture {
protected:
    void AddUnitTemplates(engine::GameObject* pool) override {
        // The base call keeps the fixture's own templates. The two names added here must match
        // those that Warrior and God pass to SpawnUnit.
        BattleFixture::AddUnitTemplates(pool);
        MakeKindTemplate<TroopWarrior>(pool, "BareWarrior");
        MakeKindTemplate<TroopGod>(pool, "BareGod");
    }

    // A grid at the origin looking along +X, as side 1's grid does.
    RectangleFormationGrid* MakeGrid(const engine::Vector3& forward = engine::Vector3::right,
                                     const engine::Vector3& origin = {}) {
        auto* go = engine::GameObject::Create("Grid");
        go->transform().SetPositionAndRotation(origin, engine::Quaternion::LookRotation(forward));
        auto* grid = go->AddComponent<RectangleFormationGrid>();
        // Columns lie 1.5 apart and rows 1.25 apart. Every expected distance in these tests
        // derives from this pair, so changing it means recomputing them.
        grid->SetSpacing({1.5f, 1.25f});
        return grid;
    }

    TroopWarrior* Warrior(std::uint8_t order, const engine::Vector3& at,
                          TroopBehaviours behaviour = TroopBehaviours::Defense) {
        // The cast relies on the template carrying a TroopWarrior, as the result is used without a
        // check.
        auto* w = dynamic_cast<TroopWarrior*>(SpawnUnit(Stats(100), 1, at, {}, "BareWarrior"));
        w->SetSortingOrder(order);
        w->SetCurrentBehaviour(behaviour);
        // Spawn order becomes list order, which decides who wins when two warriors are equally
        // near a point.
        list.emplace_back(w);
        return w;
    }

    TroopGod* God(std::int32_t strength, std::uint8_t team = 1) {
        // All gods appear at the same spot, so estimated strength is what sets them apart when
        // slots are ranked.
        auto* g = dynamic_cast<TroopGod*>(SpawnUnit(Stats(500), team, {5, 0, 0}, {}, "BareGod"));
        g->SetEstimatedStrength(strength);
        return g;
    }

    // The (column, row) of the grid point a warrior was given, or (-1, -1).
    static std::pair<int, int> CellOf(const RectangleFormationGrid* grid, const TroopWarrior* w) {
        // Neighbouring points are at least 1.25 apart, so a tolerance of 1e-4 can match one cell
        // at most. A warrior that kept some other position matches none.
        for (int row = 0; row < grid->Rows(); ++row)
            for (int col = 0; col < RectangleFormationGrid::GRID_SIZE_WIDTH; ++col)
                if (engine::Vector3::Distance(grid->GridPosition(static_cast<float>(col), static_cast<float>(row)),
                                              w->DefensePosition) < 1e-4f)
                    return {col, row};
        return {-1, -1};
    }

    static void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }

    // Holds the warriors in spawn order as the grid's input. A test that runs several cases must
    // clear it, or earlier warriors would compete for points.
    std::vector<engine::PooledHandle<TroopWarrior>> list;
};

TEST_F(FormationGridTest, GridPositionsSpreadFiveColumnsAcrossTheFacingAndRowsForward) {
    struct Case {
        engine::Vector3 forward, origin;
    };
    for (const Case& c : {Case{engine::Vector3::forward, {}}, Case{engine::Vector3::right, {-20, 0, 3}},
                          Case{engine::Vector3::left, {20, 0, 0}}}) {
        RectangleFormationGrid* grid = MakeGrid(c.forward, c.origin);
        // Taking the sideways axis from the grid itself lets one set of expectations serve all
        // three facings.
        const engine::Vector3 right = grid->transform().right();
        // Columns are centred on the middle one: (0 - 2) * 1.5 gives -3. For column 4 of row 2 the
        // offsets are (4 - 2) * 1.5 = 3 sideways and 2 * 1.25 = 2.5 forward.
        ExpectNear(grid->GridPosition(0, 0), c.origin - right * 3.0f, "column 0 of row 0 is 3 to the left");
        ExpectNear(grid->GridPosition(2, 0), c.origin, "the middle column is on the origin");
        ExpectNear(grid->GridPosition(4, 2), c.origin + right * 3.0f + c.forward * 2.5f,
                   "column 4 of row 2 is 3 right and 2.5 forward");
        EXPECT_EQ(grid->Rows(), 16);
    }
}

TEST_F(FormationGridTest, LowerOrdersTakeTheNearRowsAndTheBoundsAndLeaderPointsFollow) {
    RectangleFormationGrid* grid = MakeGrid();
    // Scattered behind the grid, so nobody stands on a point already.
    for (int i = 0; i < 7; ++i) Warrior(0, {-6.0f - static_cast<float>(i), 0, static_cast<float>(i % 3) - 1.0f});
    for (int i = 0; i < 3; ++i) Warrior(2, {-4.0f, 0, static_cast<float>(i) * 2.0f - 2.0f});
    grid->CalculateWarriorsDefPos(list);

    std::set<std::pair<int, int>> order0, order2;
    for (const auto& h : list) {
        const TroopWarrior* w = h.Get();
        (w->SortingOrder() == 0 ? order0 : order2).insert(CellOf(grid, w));
        ExpectNear(w->DefenseDirection, engine::Vector3::right, "warriors face the grid's forward");
    }
    // Seven warriors fill row 0 and two places of row 1. As the set holds seven different cells,
    // no two warriors share one.
    EXPECT_EQ(order0, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}}));
    // Order 2 starts on a fresh row and does not fill the gap in row 1. Order 1 has no warriors
    // and therefore takes no row.
    EXPECT_EQ(order2, (std::set<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));

    // Rows -0.5 to 2.5 deep along +X, the five columns wide along Z.
    const FormationBox b = grid->FormationBounds();
    // Three rows reach from -0.5 * 1.25 = -0.625 to 2.5 * 1.25 = 3.125, which puts the centre at
    // 1.25 and makes the depth 3.75. Five columns of 1.5 give the width of 7.5.
    ExpectNear(b.center, {1.25f, 0, 0}, "bounds centre");
    ExpectNear(b.size, {3.75f, 1, 7.5f}, "bounds size");
    const auto& leaders = grid->LeaderPositions();
    ExpectNear(leaders[0], {3.75f, 0, 0}, "leader point 0 lies the formation's depth ahead");
    // The side points sit 2 to either side and 0.25 further back, at x 3.5.
    ExpectNear(leaders[1], leaders[0] + grid->transform().right() * 2.0f - engine::Vector3::right * 0.25f, "point 1");
    ExpectNear(leaders[2], leaders[0] - grid->transform().right() * 2.0f - engine::Vector3::right * 0.25f, "point 2");
}

TEST_F(FormationGridTest, OnlyDefendersAndAttackersGetPointsAndAnEmptyListShrinksTheBounds) {
    RectangleFormationGrid* grid = MakeGrid();
    const engine::Vector3 kept{-30, 0, 7};
    TroopWarrior* attacker = Warrior(0, {-5, 0, 0}, TroopBehaviours::Attack);
    std::vector<TroopWarrior*> idle;
    for (TroopBehaviours b : {TroopBehaviours::Patrol, TroopBehaviours::Evade, TroopBehaviours::Passive}) {
        TroopWarrior* w = Warrior(0, {-5, 0, 2}, b);
        // This position lies off the grid, so any point assigned by mistake would show.
        w->DefensePosition = kept;
        idle.push_back(w);
    }
    grid->CalculateWarriorsDefPos(list);
    EXPECT_EQ(CellOf(grid, attacker), std::make_pair(0, 0)) << "a partly filled row fills from column 0";
    for (TroopWarrior* w : idle) ExpectNear(w->DefensePosition, kept, "a warrior neither defending nor attacking");

    // The attacker's point is overwritten first, so the empty call would be caught if it placed
    // the attacker again.
    attacker->DefensePosition = kept;
    grid->CalculateWarriorsDefPos({});
    ExpectNear(attacker->DefensePosition, kept, "an empty list moves nobody");
    ExpectNear(grid->FormationBounds().size, {1.25f, 1, 7.5f}, "bounds of row 0 alone");
}

TEST_F(FormationGridTest, ThePointGoesToTheNearestAndTiesToTheEarlierWarrior) {
    RectangleFormationGrid* grid = MakeGrid();
    const engine::Vector3 cell0 = grid->GridPosition(0, 0);
    struct Case {
        const char* what;
        engine::Vector3 first, second;
        int firstColumn;
    };
    for (const Case& c : {Case{"equally near: the earlier wins", cell0 + engine::Vector3(-1, 0, 0),
                               cell0 + engine::Vector3(-1, 0, 0), 0},
                          Case{"the later is strictly nearer", cell0 + engine::Vector3(-2, 0, 0), cell0, 1}}) {
        // Warriors of the previous case still exist in the scene. Clearing the list is what keeps
        // them out of this calculation.
        list.clear();
        TroopWarrior* a = Warrior(0, c.first);
        TroopWarrior* b = Warrior(0, c.second);
        grid->CalculateWarriorsDefPos(list);
        EXPECT_EQ(CellOf(grid, a).first, c.firstColumn) << c.what;
        // With two warriors in one row, whoever loses column 0 gets column 1. In the second case
        // the later warrior stands right on the point and pushes the earlier one, 2 away, to
        // column 1.
        EXPECT_EQ(CellOf(grid, b).first, 1 - c.firstColumn) << c.what;
    }
}

TEST_F(FormationGridTest, WarriorsBeyondTheGridsRowsOrLayersKeepTheirPoints) {
    RectangleFormationGrid* grid = MakeGrid();
    const engine::Vector3 kept{-50, 0, 0};
    // Three orders of 30 need 18 rows; the grid has 16, so the last order gets 4 rows (20 places).
    for (std::uint8_t order = 0; order < 3; ++order)
        for (int i = 0; i < 30; ++i) Warrior(order, {-10.0f - static_cast<float>(i) * 0.1f, 0, 0})->DefensePosition = kept;
    // Orders count from 0, so an order equal to the layer count is the first one out of range.
    TroopWarrior* pastLayers = Warrior(static_cast<std::uint8_t>(grid->MaxLayerCount()), {-3, 0, 0});
    pastLayers->DefensePosition = kept;
    grid->CalculateWarriorsDefPos(list);

    int placed[3] = {0, 0, 0};
    for (const auto& h : list) {
        const TroopWarrior* w = h.Get();
        // This warrior's order would index past the three counters.
        if (w == pastLayers) continue;
        const auto cell = CellOf(grid, w);
        // A row of -1 means the warrior got no point, as happens to ten of order 2.
        if (cell.second < 0) continue;
        ++placed[w->SortingOrder()];
        // Thirty warriors fill six rows of five, so orders 0, 1 and 2 begin at rows 0, 6 and 12.
        // Row 13, for example, gives 13 / 6 = 2.
        EXPECT_EQ(cell.second / 6, w->SortingOrder()) << "each order stays in its own rows";
    }
    EXPECT_EQ(placed[0], 30);
    EXPECT_EQ(placed[1], 30);
    EXPECT_EQ(placed[2], 20);
    ExpectNear(pastLayers->DefensePosition, kept, "an order past the layers has no row");
    EXPECT_NEAR(grid->FormationBounds().size.x, 16 * 1.25f, 1e-4f) << "all sixteen rows are used";
}

TEST_F(FormationGridTest, LeadersTakeSlotsStrongestFirstAndAFourthIsRefused) {
    RectangleFormationGrid* grid = MakeGrid();
    grid->CalculateWarriorsDefPos({});
    TroopGod* weak = God(100);
    TroopGod* strong = God(300);
    TroopGod* middle = God(200);
    // The gods arrive as 100, 300, 200, so the final order shows that each new arrival re-ranks
    // those already placed and does not simply take the next slot.
    for (TroopGod* g : {weak, strong, middle}) EXPECT_TRUE(grid->ArrangeForLeader(g));
    EXPECT_EQ(grid->LeaderAt(0), strong);
    EXPECT_EQ(grid->LeaderAt(1), middle);
    EXPECT_EQ(grid->LeaderAt(2), weak);
    EXPECT_TRUE(grid->ArrangeForLeader(strong)) << "a leader holding a slot is sent there again";
    // Only x and z are compared, because a destination keeps the unit's own height.
    EXPECT_NEAR(strong->MoveDestination.x, grid->LeaderPositions()[0].x, 1e-4f);
    EXPECT_NEAR(strong->MoveDestination.z, grid->LeaderPositions()[0].z, 1e-4f);

    // At 400 this god is stronger than all three holders and is still refused: strength orders the
    // slots but never evicts a living leader.
    TroopGod* fourth = God(400);
    EXPECT_FALSE(grid->ArrangeForLeader(fourth)) << "three living leaders hold every slot";
    EXPECT_EQ(grid->LeaderAt(0), strong);
}

TEST_F(FormationGridTest, SlotsOfDeadRecycledOrOtherSideLeadersAreFree) {
    RectangleFormationGrid* grid = MakeGrid();
    grid->CalculateWarriorsDefPos({});
    TroopGod* a = God(300);
    TroopGod* b = God(200);
    TroopGod* c = God(100);
    for (TroopGod* g : {a, b, c}) ASSERT_TRUE(grid->ArrangeForLeader(g));

    b->Suicide();
    TroopGod* d = God(50);
    EXPECT_TRUE(grid->ArrangeForLeader(d)) << "a dead leader's slot is free";
    EXPECT_EQ(grid->LeaderAt(0), a);
    // The god of strength 100 moves up from slot 2 to slot 1 when the 200 dies, and the newcomer
    // of 50 ranks behind it.
    EXPECT_EQ(grid->LeaderAt(1), c);
    EXPECT_EQ(grid->LeaderAt(2), d);

    c->SetTeamIndex(2);
    EXPECT_TRUE(grid->ArrangeForLeader(God(75))) << "a leader now of the other side leaves its slot";
    // The slots are full again with 300, 75 and 50, so the god of 60 is refused although it is
    // stronger than the last holder.
    EXPECT_FALSE(grid->ArrangeForLeader(God(60)));

    // Back to the pool and taken again: the same instance is a new leader.
    a->gameObject()->SetActive(false);
    Step();
    TroopGod* again = God(500);
    // Without this reuse the checks below would prove nothing about recycling. The pointer is the
    // same, but the slot held in its earlier life must not count, and at strength 500 it ranks
    // first.
    ASSERT_EQ(again, a) << "the pool hands out the same instance";
    EXPECT_TRUE(grid->ArrangeForLeader(again));
    EXPECT_EQ(grid->LeaderAt(0), again);
}

}  // namespace
}  // namespace hellas::test
