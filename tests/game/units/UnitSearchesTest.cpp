/*
 * Checks the unit searches twice over: on small scenes with answers written out by hand, and on
 * random scenes against slow versions that recount everything. At, Follow and Deer place the
 * units. A follower is an active troop whose working target is the unit, and the searches rely on
 * kept follower counts, which BruteFollowers recounts from the pool. The quick searches go through
 * physics, so the tests sync the transforms before calling them, while the others read the pools.
 * Fixed seeds make the random scenes the same on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/units/Castle.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class UnitSearchesTest : public BattleFixture {
protected:
    // Height is always 0, and a troop has 100 hit points unless a test needs them to differ.
    Troop* At(std::uint8_t team, float x, float z = 0.0f, float hp = 100.0f) {
        return SpawnUnit(Stats(hp), team, {x, 0, z});
    }
    // Followers standing far off, so they never show in the searches' sphere tests.
    void Follow(Unit* target, int melee, int ranged) {
        // The first ones are melee and the rest ranged, in the order they enter followers:
        // Follow(target, 3, 2) on an empty list makes 0 to 2 melee, 3 and 4 ranged.
        for (int i = 0; i < melee + ranged; ++i) {
            // The list keeps growing over several calls, so taking x from its size gives each
            // follower a spot of its own.
            Troop* f = At(1, -50.0f + static_cast<float>(followers.size()), 12);
            // A projectile is what makes a troop ranged. It is set before the troop takes its
            // target, so it is counted on the right side from the start.
            if (i >= melee) f->projectileFX = "LinearArrow";
            f->SetOnWorkingTarget(target);
            followers.push_back(f);
        }
    }
    DeadDeer* Deer(const engine::Vector3& at) {
        UnitBattleStats s;
        s.hitPoint = 100;
        EXPECT_TRUE(unitManager->SpawnDeadDeer(at, engine::Quaternion::identity, s.hitPoint));
        // The spawn gives back only success or failure; the new deer is the last one in the active
        // list.
        return deerPool->AllActiveObjects.back().Get();
    }
    // The active troops of the pool that work on the unit, counted one by one.
    int BruteFollowers(const Unit* target, int kind) const {  // kind: 0 melee, 1 ranged, 2 both
        int n = 0;
        for (const auto& h : troopPool->AllActiveObjects) {
            Troop* t = h.Get();
            if (!t || !t->gameObject()->activeSelf() || t->OnWorkingTarget() != target) continue;
            // For kind 0 the inner test is false, so it matches troops that are not ranged; for
            // kind 1 it is true and matches the ranged. Kind 2 takes both without asking.
            if (kind == 2 || (kind == 1) == t->IsRanged()) ++n;
        }
        return n;
    }
    std::vector<Troop*> All(const Unit* finder, const engine::Vector3& at, FindTeamFilt filt, FindSorting sorting,
                            int limit) {
        std::vector<Troop*> out;
        UnitSearches::FindTroopsAll(finder, at, filt, sorting, limit, out);
        return out;
    }
    // What FindTroopsAll must give, built the slow way: a full scan per candidate and a stable
    // sort on (key, instance id).
    std::vector<Troop*> Oracle(Troop* finder, const engine::Vector3& at, FindTeamFilt filt, FindSorting sorting,
                               int limit) {
        std::vector<Troop*> out;
        for (const auto& h : troopPool->AllActiveObjects) {
            Troop* t = h.Get();
            if (!t || !t->gameObject()->activeSelf() || t == finder || !t->IsThisValidForAttack()) continue;
            // A limit of zero or less means no limit. Otherwise a troop is full when its count
            // reaches the limit, not when it passes it, and being full of one kind shuts it out
            // whatever the finder is.
            if (t->LimitMeleeFollower() > 0 && BruteFollowers(t, 0) >= t->LimitMeleeFollower()) continue;
            if (t->LimitRangeFollower() > 0 && BruteFollowers(t, 1) >= t->LimitRangeFollower()) continue;
            // A search without a finder counts as one made by side 0.
            if (!UnitSearches::SideTest(t->TeamIndex(), finder ? finder->TeamIndex() : 0, filt)) continue;
            out.push_back(t);
        }
        auto by = [&](auto key) {
            std::stable_sort(out.begin(), out.end(), [&](Troop* a, Troop* b) {
                // Equal keys are settled by the instance id, so there is exactly one right order
                // and the lists can be compared element by element.
                return key(a) < key(b) || (key(a) == key(b) && a->GetInstanceID() < b->GetInstanceID());
            });
        };
        if (sorting == FindSorting::Closest) by([&](Troop* t) { return (t->Position() - at).sqrMagnitude(); });
        if (sorting == FindSorting::LeastFollower) by([&](Troop* t) { return BruteFollowers(t, 2); });
        if (sorting == FindSorting::LeastHP) by([](Troop* t) { return t->RuntimeBattleStats().hitPoint; });
        // Only the first troop of the preferred kind moves to the front and the rest keep their
        // order: {a, b, c} with c preferred becomes {c, a, b}. Without a match, or without a
        // finder, nothing moves.
        if (sorting == FindSorting::PriorityUnit && finder) {
            for (std::size_t i = 0; i < out.size(); ++i)
                if (out[i]->GetPriorityType() == finder->PriorityUnit()) {
                    Troop* first = out[i];
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                    out.insert(out.begin(), first);
                    break;
                }
        }
        // The cut comes after the sorting, so a limit of 1 keeps the best troop and not the first
        // in the pool. Zero keeps them all.
        if (limit > 0 && static_cast<std::size_t>(limit) < out.size()) out.resize(static_cast<std::size_t>(limit));
        return out;
    }
    // Pointers to pooled troops, kept in the order they were made; after a ClearAll the list has
    // to be emptied too, since those instances will be handed out again.
    std::vector<Troop*> followers;
};

TEST_F(UnitSearchesTest, FollowerLimitsShutATroopOutForEveryAttacker) {
    struct Case {
        const char* name;
        int melee, ranged;
        bool offered;
    } cases[] = {
        {"five melee", 5, 0, false},
        {"four melee and fourteen ranged", 4, 14, true},
        {"fifteen ranged", 0, 15, false},
        {"nobody", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* target = At(2, 5);
        Follow(target, c.melee, c.ranged);
        EXPECT_EQ(UnitSearches::FollowersCountOf(target, false), c.melee);
        EXPECT_EQ(UnitSearches::FollowersCountOf(target, true), c.ranged);
        // One finder of each kind is tried, because five melee followers must also close the
        // target to a ranged attacker, and fifteen ranged ones to a melee attacker.
        Troop* melee = At(1, 0);
        Troop* ranged = At(1, 1);
        ranged->projectileFX = "LinearArrow";
        for (Troop* finder : {melee, ranged}) {
            const auto found = All(finder, finder->Position(), FindTeamFilt::Enemy, FindSorting::None, 0);
            // A count of exactly 1 also catches a target that is listed twice.
            EXPECT_EQ(std::count(found.begin(), found.end(), target) == 1, c.offered);
        }
        unitManager->ClearAll();
        Step();
        followers.clear();
    }
}

TEST_F(UnitSearchesTest, CountsFollowTheTargetAndTheFollowerThroughTheirLives) {
    Troop* target = At(2, 5);
    Follow(target, 3, 2);
    followers[0]->SetOnWorkingTarget(target);  // again: still counted once
    EXPECT_EQ(UnitSearches::FollowersCountOf(target), 5);
    // Of three melee and two ranged, number 1 is melee and number 3 ranged, which leaves two and
    // one.
    followers[1]->TryDeactive();  // a melee follower leaves the field
    followers[3]->SetOnWorkingTarget(nullptr);
    EXPECT_EQ(UnitSearches::FollowersCountOf(target, false), 2);
    EXPECT_EQ(UnitSearches::FollowersCountOf(target, true), 1);
    EXPECT_EQ(BruteFollowers(target, 0), 2);

    // The target dies and its instance comes back as a new troop: the old followers' aim reads
    // none, and the new life starts with nobody on it.
    target->TryDeactive();
    Step();
    Troop* again = At(2, 6);
    // The rest is only meaningful on the same instance, where a count from the old life could have
    // survived.
    ASSERT_EQ(again, target) << "the pool reuses the instance";
    EXPECT_EQ(UnitSearches::FollowersCountOf(again), 0);
    EXPECT_EQ(BruteFollowers(again, 2), 0);
    followers[0]->SetOnWorkingTarget(again);
    // Had the kept count been lowered here, it would fall to 0, although followers[0] has just
    // taken the new life as its target.
    followers[2]->SetOnWorkingTarget(nullptr);  // was on the old life: nothing to take off
    EXPECT_EQ(UnitSearches::FollowersCountOf(again, false), 1);
    EXPECT_EQ(UnitSearches::FollowersCountOf(again, true), 0);
}

TEST_F(UnitSearchesTest, OrdersByTheirKeysAndCutsAtTheLimit) {
    // The three enemies are set up so that each key gives another order: distances 9, 3 and 6, hit
    // points 50, 80 and 20, followers 0, 2 and 1 for a, b and c.
    Troop* finder = At(1, 0);
    Troop* a = At(2, 9, 0, 50);
    Troop* b = At(2, 3, 0, 80);
    Troop* c = At(2, 6, 0, 20);
    At(1, 2);  // an ally, never an enemy
    // The followers are on the finder's own side, so the enemy filter keeps them out of the
    // results.
    Follow(b, 2, 0);
    Follow(c, 1, 0);
    a->SetUnitType(UnitType::OstrelHorse);  // none of them is a hunter
    b->SetUnitType(UnitType::OstrelHorse);
    c->SetUnitType(UnitType::Hunter);
    using V = std::vector<Troop*>;
    struct Case {
        const char* name;
        FindSorting sorting;
        PriorityUnitType prefers;
        int limit;
        V expected;
    } cases[] = {
        {"pool order", FindSorting::None, PriorityUnitType::Default, 0, {a, b, c}},
        {"closest to the search point", FindSorting::Closest, PriorityUnitType::Default, 0, {b, c, a}},
        {"least followers", FindSorting::LeastFollower, PriorityUnitType::Default, 0, {a, c, b}},
        {"least hit points", FindSorting::LeastHP, PriorityUnitType::Default, 0, {c, a, b}},
        {"limit one keeps the first after sorting", FindSorting::Closest, PriorityUnitType::Default, 1, {b}},
        {"limit two", FindSorting::LeastHP, PriorityUnitType::Default, 2, {c, a}},
        {"the preferred kind to the front, the rest in order", FindSorting::PriorityUnit, PriorityUnitType::Hunter,
         0, {c, a, b}},
        {"no troop of the preferred kind: pool order", FindSorting::PriorityUnit, PriorityUnitType::Priest, 0,
         {a, b, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The preference belongs to the finder and is set anew for each case, so none carries over
        // from the case before.
        finder->SetPriorityUnit(k.prefers);
        EXPECT_EQ(All(finder, finder->Position(), FindTeamFilt::Enemy, k.sorting, k.limit), k.expected);
    }
    // Without a finder there is no preference to go by, so the answer is null even with candidates
    // at hand.
    EXPECT_EQ(UnitSearches::FindTroopPriority(nullptr, V{a, b, c}), nullptr);
}

TEST_F(UnitSearchesTest, SideZeroIsEveryonesEnemyAndAFinderOfSideZeroSeesAll) {
    Troop* one = At(1, 1);
    Troop* two = At(2, 2);
    Troop* none = At(0, 3);
    using V = std::vector<Troop*>;
    // The finder itself is left out of its own results, which is why each of these lists has at
    // most two troops.
    EXPECT_EQ(All(one, {}, FindTeamFilt::Enemy, FindSorting::None, 0), (V{two, none}));
    EXPECT_EQ(All(two, {}, FindTeamFilt::Enemy, FindSorting::None, 0), (V{one, none}));
    EXPECT_EQ(All(none, {}, FindTeamFilt::Enemy, FindSorting::None, 0), (V{one, two}));
    // For a finder of side 0 the ally filter gives the same troops as the enemy filter.
    EXPECT_EQ(All(none, {}, FindTeamFilt::Ally, FindSorting::None, 0), (V{one, two}));
    EXPECT_EQ(All(one, {}, FindTeamFilt::Ally, FindSorting::None, 0), V{});
    // The searches above walk the pool; the quick ones ask physics, which has to be told where the
    // troops now stand.
    engine::Physics::SyncTransforms();
    V quick;
    // This form takes a side in place of a finder, so nobody is left out as the searcher. The
    // explicit byte matters for side 0, as a plain 0 could also be taken for a null pointer.
    UnitSearches::FindTroopsQuick(std::uint8_t{1}, {}, 10, FindTeamFilt::Enemy, 0, quick);
    EXPECT_EQ(quick, (V{two, none}));
    UnitSearches::FindTroopsQuick(std::uint8_t{0}, {}, 10, FindTeamFilt::Ally, 1, quick);
    EXPECT_EQ(quick, (V{one})) << "nearest first, cut at the count";
    // Listing by side alone takes the number literally: the troop of side 0 is not counted among
    // side 2.
    UnitSearches::FindTroopsAll(2, quick);
    EXPECT_EQ(quick, (V{two}));
}

TEST_F(UnitSearchesTest, AnyCastleIsNeverTheFindersOwn) {
    // The finder's own castle is added first, so a search for any castle that simply took the
    // first one would return it and fail below.
    Castle* own = AddCastle(1, 1000, {-30, 0, 0});
    Castle* theirs = AddCastle(2, 1000, {30, 0, 0});
    Troop* finder = At(1, 0);
    EXPECT_EQ(UnitSearches::FindAnyCastle(finder, FindTeamFilt::Ally), own);
    EXPECT_EQ(UnitSearches::FindAnyCastle(finder, FindTeamFilt::Any), theirs);
    EXPECT_EQ(UnitSearches::FindAnyCastle(finder, FindTeamFilt::Enemy), theirs);
    EXPECT_EQ(UnitSearches::FindAnyCastle(2, FindTeamFilt::Any), own);
    // There is no castle of side 3, and the answer is null rather than a castle of another side.
    EXPECT_EQ(UnitSearches::FindAnyCastle(3, FindTeamFilt::Ally), nullptr);
    EXPECT_EQ(UnitSearches::FindAnyCastle(nullptr, FindTeamFilt::Any), nullptr);
}

TEST_F(UnitSearchesTest, AngleLimitKeepsTheConeInFront) {
    Troop* finder = At(1, 0);  // faces +z
    Troop* ahead = At(2, 0, 3);
    // 0.698 and 0.873 radians are 40 and 50 degrees off +z, both at a distance of 4. A limit of 45
    // keeps the first and drops the second, so the limit is measured to one side of the facing
    // direction and the whole cone is twice as wide.
    Troop* at40 = At(2, 4 * std::sin(0.698f), 4 * std::cos(0.698f));
    Troop* at50 = At(2, 4 * std::sin(0.873f), 4 * std::cos(0.873f));
    Troop* behind = At(2, 0, -4);
    engine::Physics::SyncTransforms();
    auto found = [&](float angle) {
        std::vector<Troop*> out;
        UnitSearches::FindTroopsQuick(finder, finder->Position(), 10, FindTeamFilt::Enemy, 0, angle, out);
        // Sorted by address, and so are the expected lists, because this test is about who is
        // found and not in which order.
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<Troop*> cone{ahead, at40}, every{ahead, at40, at50, behind};
    std::sort(cone.begin(), cone.end());
    std::sort(every.begin(), every.end());
    EXPECT_EQ(found(45), cone);
    // An angle of 0 switches the limit off, so even the troop behind is found.
    EXPECT_EQ(found(0), every);
    std::vector<Unit*> units;
    UnitSearches::FindUnitsQuick(finder, finder->Position(), 10, FindTeamFilt::Enemy, 0, 45, units);
    EXPECT_EQ(units.size(), 2u);
    // The troop ahead stands at 3 and the others at 4, so there is one clear answer.
    EXPECT_EQ(UnitSearches::FindClosestUnit(finder, finder->Position(), 10, FindTeamFilt::Enemy, 0), ahead);
    // The finder is the only troop of its side, and it must not find itself.
    EXPECT_EQ(UnitSearches::FindClosestUnit(finder, finder->Position(), 10, FindTeamFilt::Ally, 0), nullptr);
}

TEST_F(UnitSearchesTest, SplashFallsOffLinearlyWithDistance) {
    // Percent is the share lost at the very edge, reached in proportion to the distance. At 3 of 6
    // with 80 percent, half of 80 is lost, so 100 becomes 60; at the edge 20 is left, and at the
    // centre the full 100.
    struct Case {
        float value, distance, radius, percent, expected;
    } cases[] = {
        {100, 3, 6, 80, 60},
        {100, 0, 6, 80, 100},
        {100, 6, 6, 80, 20},
        {100, 6, 6, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(UnitSearches::CalculateAOEVal(c.value, c.distance, c.radius, c.percent), c.expected)
            << c.distance << " of " << c.radius;
}

TEST_F(UnitSearchesTest, DeadDeerNearOnesFirstThenTheFewestHunters) {
    Troop* hunter = At(1, 0);
    DeadDeer* d10 = Deer({10, 0, 0});
    DeadDeer* d12 = Deer({12, 0, 0});
    DeadDeer* d30 = Deer({30, 0, 0});
    EXPECT_EQ(UnitSearches::FindDeadDeer(hunter, 0), d10) << "equal hunters: the nearest";
    // Both deer at 10 and 12 lie within the near distance of 15, so now the number of hunters
    // decides: two against one.
    Follow(d10, 2, 0);
    Follow(d12, 1, 0);
    EXPECT_EQ(UnitSearches::FindDeadDeer(hunter, 0), d12) << "the one at 30 is never chosen while one is near";
    // Two hunters on each again, and the tie goes back to the nearer one.
    Follow(d12, 1, 0);
    EXPECT_EQ(UnitSearches::FindDeadDeer(hunter, 0), d10);
    // With a range: the first in pool order within it (less the deer's radius).
    EXPECT_EQ(UnitSearches::FindDeadDeer(hunter, 9.6f), d10);
    EXPECT_EQ(UnitSearches::FindDeadDeer(hunter, 9.0f), nullptr);
    // All beyond 15: every deer counts, so the unhunted far one wins.
    hunter->transform().SetPosition({-10, 0, 0});
    EXPECT_EQ(UnitSearches::FindDeadDeer(hunter, 0), d30);
    // Five melee hunters fill a deer just as they fill a troop.
    Follow(d30, 5, 0);
    EXPECT_NE(UnitSearches::FindDeadDeer(hunter, 0), d30) << "a deer at its follower limit is not offered";

    hunter->transform().SetPosition({10, 0, 0});
    // The hunter was moved by hand, so physics has to learn its new place before the search for a
    // deer beside it.
    engine::Physics::SyncTransforms();
    UnitBattleStats reach = Stats(100);
    reach.attackRange = 1.0f;
    hunter->SetBattleBaseStats(reach);
    Step();
    EXPECT_EQ(UnitSearches::AnyDeadDeerBeside(hunter), d10);
}

TEST_F(UnitSearchesTest, RandomPointLandsOnTheNavigationMesh) {
    engine::Vector3 p;
    ASSERT_TRUE(UnitSearches::RandomPoint({0, 0, 0}, 5, p));
    // One unit beyond the radius is allowed, since the point is brought onto the mesh and may end
    // slightly outside.
    EXPECT_LE(engine::Vector3::Distance(p, {0, 0, 0}), 6.0f);
    EXPECT_FALSE(UnitSearches::RandomPoint({500, 0, 500}, 2, p));
    // The vector still held the point from the first search, so this shows that a failed search
    // resets it.
    EXPECT_EQ(p, engine::Vector3::zero);
}

// Random scenes: followers of both kinds aimed, moved and dropped, troops recycled; the kept
// counts and every pool search must match the slow scan, order included.
TEST_F(UnitSearchesTest, SearchesMatchABruteForceOracleOnRandomScenes) {
    engine::Random::InitState(7);
    std::vector<Troop*> troops;
    for (int i = 0; i < 60; ++i) {
        // The upper end of a whole-number range is left out, so the sides are 0 to 2 and the hit
        // points 20 to 100 in steps of 20. With sixty troops on five values, ties in hit points
        // are certain and the tie rule is put to work.
        Troop* t = At(static_cast<std::uint8_t>(engine::Random::Range(0, 3)), engine::Random::Range(-20.0f, 20.0f),
                      engine::Random::Range(-10.0f, 10.0f), static_cast<float>(engine::Random::Range(1, 6)) * 20.0f);
        if (engine::Random::value() < 0.4f) t->projectileFX = "LinearArrow";
        t->SetPriorityUnit(static_cast<PriorityUnitType>(engine::Random::Range(0, 3)));
        troops.push_back(t);
    }
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 80; ++k) {
            Troop* f = troops[static_cast<std::size_t>(engine::Random::Range(0, 60))];
            // Sixty troops share eight possible targets, so counts can reach the limits of five
            // melee and fifteen ranged. A troop may even be given itself as target.
            Troop* to = troops[static_cast<std::size_t>(engine::Random::Range(0, 8))];  // crowd a few targets
            f->SetOnWorkingTarget(engine::Random::value() < 0.15f ? nullptr : to);
        }
        for (int k = 0; k < 3; ++k) {  // deaths, followers and targets alike
            Troop* gone = troops[static_cast<std::size_t>(engine::Random::Range(0, 60))];
            // The same troop can be drawn twice in one round, so one that is already gone is
            // passed over.
            if (gone->gameObject()->activeSelf()) gone->TryDeactive();
        }
        Step();
        // Taken by reference, so each troop that left is replaced in its own slot and the list
        // stays at sixty.
        for (Troop*& t : troops)
            if (!t->gameObject()->activeSelf())
                t = At(static_cast<std::uint8_t>(engine::Random::Range(0, 3)), engine::Random::Range(-20.0f, 20.0f));
        engine::Physics::SyncTransforms();

        for (Troop* t : troops) {
            ASSERT_EQ(UnitSearches::FollowersCountOf(t, false), BruteFollowers(t, 0));
            ASSERT_EQ(UnitSearches::FollowersCountOf(t, true), BruteFollowers(t, 1));
        }
        Troop* finder = troops[static_cast<std::size_t>(round)];
        // The search point is apart from the finder, so a search that sorted by distance to the
        // finder itself would be caught.
        const engine::Vector3 at{engine::Random::Range(-20.0f, 20.0f), 0, 0};
        for (FindSorting s : {FindSorting::None, FindSorting::Closest, FindSorting::LeastFollower,
                              FindSorting::LeastHP, FindSorting::PriorityUnit})
            for (FindTeamFilt filt : {FindTeamFilt::Any, FindTeamFilt::Ally, FindTeamFilt::Enemy})
                for (int limit : {0, 1, 3})
                    ASSERT_EQ(All(finder, at, filt, s, limit), Oracle(finder, at, filt, s, limit))
                        << "sorting " << static_cast<int>(s) << " filter " << static_cast<int>(filt) << " limit "
                        << limit;

        // The quick search is the physics order with the filters applied.
        const float radius = engine::Random::Range(2.0f, 15.0f);
        // The angle changes every round and the limit runs through 0, 1 and 2, so six rounds cover
        // each pairing of the two and twelve rounds cover it twice.
        const float angle = round % 2 ? 60.0f : 0.0f;
        const int limit = round % 3;
        std::vector<Troop*> expected;
        for (engine::Collider* c : engine::Physics::OverlapSphere(finder->Position(), radius)) {
            Troop* t = c->gameObject()->GetComponent<Troop>();
            if (!t || t == finder || !t->IsThisValidForAttack()) continue;
            if (!UnitSearches::SideTest(t->TeamIndex(), finder->TeamIndex(), FindTeamFilt::Enemy)) continue;
            const engine::Vector3 to = t->Position() - finder->Position();
            // A troop standing exactly on the finder has no direction to measure, so it passes the
            // angle test.
            if (angle > 0 && to.sqrMagnitude() > 0 &&
                engine::Vector3::Angle(finder->transform().forward(), to) > angle)
                continue;
            // Checked before adding, so the list stops at the limit; with a limit of 0 it never
            // stops early.
            if (limit > 0 && static_cast<int>(expected.size()) >= limit) break;
            expected.push_back(t);
        }
        std::vector<Troop*> quick;
        UnitSearches::FindTroopsQuick(finder, finder->Position(), radius, FindTeamFilt::Enemy, limit, angle, quick);
        ASSERT_EQ(quick, expected);
    }
}

// Deer the same way: the slow form is the literal rule (sort by distance, keep the near ones if
// any, then a stable sort by the number of troops on each).
TEST_F(UnitSearchesTest, DeerSearchMatchesABruteForceOracleOnRandomScenes) {
    engine::Random::InitState(3);
    std::vector<DeadDeer*> deer;
    for (int i = 0; i < 10; ++i)
        deer.push_back(Deer({engine::Random::Range(-40.0f, 40.0f), 0, engine::Random::Range(-10.0f, 10.0f)}));
    std::vector<Troop*> hunters;
    // Forty hunters on ten deer, all at z = 12, so deer that are full come up as well as deer with
    // few followers.
    for (int i = 0; i < 40; ++i) hunters.push_back(At(1, engine::Random::Range(-40.0f, 40.0f), 12));
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        for (Troop* h : hunters)
            if (engine::Random::value() < 0.3f)
                h->SetOnWorkingTarget(engine::Random::value() < 0.2f
                                          ? nullptr
                                          : deer[static_cast<std::size_t>(engine::Random::Range(0, 10))]);
        Troop* finder = hunters[static_cast<std::size_t>(round)];
        // The finder is one of the hunters, so its own aim still counts on the deer it works on.
        finder->transform().SetPosition({engine::Random::Range(-40.0f, 40.0f), 0, 0});
        std::vector<DeadDeer*> kept;
        // Deer that are full are dropped here and the rest stay in pool order, which the search
        // with a range depends on further down.
        for (const auto& h : deerPool->AllActiveObjects) {
            DeadDeer* d = h.Get();
            if (!d->IsThisValidForAttack() || BruteFollowers(d, 0) >= d->LimitMeleeFollower() ||
                BruteFollowers(d, 1) >= d->LimitRangeFollower())
                continue;
            kept.push_back(d);
        }
        auto dist = [&](const DeadDeer* d) { return engine::Vector3::Distance(finder->Position(), d->Position()); };
        std::vector<DeadDeer*> any = kept;
        std::stable_sort(any.begin(), any.end(), [&](DeadDeer* a, DeadDeer* b) {
            return dist(a) < dist(b) || (dist(a) == dist(b) && a->GetInstanceID() < b->GetInstanceID());
        });
        // Far deer are removed only if the nearest is within 15. With the nearest at 16, all of
        // them stay and the number of hunters alone decides first.
        if (!any.empty() && dist(any.front()) <= 15.0f)
            std::erase_if(any, [&](DeadDeer* d) { return dist(d) > 15.0f; });
        // The sort must be stable: deer with equally many hunters keep the order by distance from
        // the sort before, so the nearest of them comes first.
        std::stable_sort(any.begin(), any.end(),
                         [&](DeadDeer* a, DeadDeer* b) { return BruteFollowers(a, 2) < BruteFollowers(b, 2); });
        EXPECT_EQ(UnitSearches::FindDeadDeer(finder, 0), any.empty() ? nullptr : any.front());
        const float range = engine::Random::Range(2.0f, 30.0f);
        DeadDeer* inRange = nullptr;
        // With a range the number of hunters and the distance order play no part: the first deer
        // in pool order whose edge is in reach is taken, even if a nearer one follows.
        for (DeadDeer* d : kept)
            if (dist(d) - d->ColliderRadius() <= range) {
                inRange = d;
                break;
            }
        EXPECT_EQ(UnitSearches::FindDeadDeer(finder, range), inRange);
    }
}

}  // namespace
}  // namespace hellas::test
