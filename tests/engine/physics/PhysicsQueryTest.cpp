#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

// Layers of a game's own: the engine names none but its two.
constexpr int kUnits = 15;
constexpr int kScenery = 9;

class PhysicsQueryTest : public hellas::test::EngineFixture {
protected:
    SphereCollider* Sphere(const std::string& name, const Vector3& at, float radius, int layer = 0) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        g->transform().SetPosition(at);
        auto* c = g->AddComponent<SphereCollider>();
        c->radius = radius;
        return c;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject()->name());
        return out;
    }
    static std::vector<std::string> Overlap(const Vector3& c, float r, int mask = Physics::DefaultRaycastLayers) {
        Physics::SyncTransforms();
        return Names(Physics::OverlapSphere(c, r, mask));
    }
};

TEST_F(PhysicsQueryTest, OverlapIsNearestSurfaceFirstAndFilteredByLayer) {
    Sphere("far", {5, 0, 0}, 0.5f);                                 // surface at 4.5
    Sphere("big", {6, 0, 0}, 3.0f);                                 // surface at 3
    Sphere("near", {0, 0, 2}, 0.5f, kUnits);                        // surface at 1.5
    Sphere("hidden", {1, 0, 0}, 0.5f, LayerMask::IgnoreRaycast);    // surface at 0.5
    Sphere("scenery", {0, 0, -4}, 0.5f, kScenery);                  // surface at 3.5
    Sphere("outside", {9, 0, 0}, 0.5f);                             // surface at 8.5

    struct Case {
        const char* what;
        int mask;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"default layers leave IgnoreRaycast out", Physics::DefaultRaycastLayers, {"near", "big", "scenery", "far"}},
        {"every layer", Physics::AllLayers, {"hidden", "near", "big", "scenery", "far"}},
        {"units only", 1 << kUnits, {"near"}},
        {"default and environment", (1 << LayerMask::Default) | (1 << kScenery),
         {"big", "scenery", "far"}},
        {"no layer", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Overlap(Vector3::zero, 5.0f, c.mask), c.expected) << c.what;

    // The capped form keeps the nearest ones.
    Collider* buffer[2] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero, 5.0f, buffer), 2);
    EXPECT_EQ(buffer[0]->gameObject()->name(), "near");
    EXPECT_EQ(buffer[1]->gameObject()->name(), "big");
}

TEST_F(PhysicsQueryTest, EqualDistancesComeInCreationOrderWhateverTheGridCell) {
    // Four colliders at the same distance on four sides of a cell corner (the grid's cells are 4 wide).
    std::vector<std::string> expected;
    const Vector3 spots[] = {{9, 0, 8}, {8, 0, 7}, {7, 0, 8}, {8, 0, 9}};
    for (int i = 0; i < 4; ++i) {
        expected.push_back(std::string("s").append(std::to_string(i)));
        Sphere(expected.back(), spots[i], 0.25f);
    }
    EXPECT_EQ(Overlap({8, 0, 8}, 1.0f), expected);
    // A triggering volume counts like a solid one.
    Sphere("trigger", {8, 0, 8}, 0.1f)->isTrigger = true;
    expected.insert(expected.begin(), "trigger");
    EXPECT_EQ(Overlap({8, 0, 8}, 1.0f), expected);
}

TEST_F(PhysicsQueryTest, DisabledCollidersAreInvisibleToEveryQuery) {
    SphereCollider* unit = Sphere("unit", {0, 1, 3}, 0.5f, kUnits);
    auto* body = GameObject::Create("body");
    body->transform().SetPosition({0, 1, 6});
    auto* controller = body->AddComponent<CharacterController>();
    Step();

    const Ray ray({0, 1, -5}, Vector3::forward);
    auto firstHit = [&]() -> std::string {
        Physics::SyncTransforms();
        RaycastHit hit;
        return Physics::Raycast(ray, hit) ? hit.gameObject()->name() : "none";
    };
    struct Case {
        const char* what;
        std::vector<std::string> overlap;
        std::string ray;
    };
    auto check = [&](const Case& c) {
        EXPECT_EQ(Overlap({0, 0, 4}, 3.0f), c.overlap) << c.what;
        EXPECT_EQ(firstHit(), c.ray) << c.what;
    };
    check({"both on", {"unit", "body"}, "unit"});
    unit->SetEnabled(false);
    check({"sphere component off", {"body"}, "body"});
    controller->SetEnabled(false);
    check({"controller off too", {}, "none"});
    unit->SetEnabled(true);
    controller->SetEnabled(true);
    unit->gameObject()->SetActive(false);
    check({"sphere's object inactive", {"body"}, "body"});
    unit->gameObject()->SetActive(true);
    check({"back on", {"unit", "body"}, "unit"});
    GameObject::Destroy(unit->gameObject());
    Step();
    check({"sphere destroyed", {"body"}, "body"});
}

TEST_F(PhysicsQueryTest, RaycastReportsTheFirstColliderPointAndStaticFlag) {
    auto* wall = GameObject::Create("wall");
    wall->isStatic = true;
    wall->transform().SetPosition({10, 0, 0});
    wall->AddComponent<BoxCollider>()->size = {1, 4, 4};
    Sphere("ball", {20, 0, 0}, 1.0f);
    Sphere("behind", {-5, 0, 0}, 1.0f);
    Physics::SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, Vector3::right), hit));
    EXPECT_EQ(hit.gameObject()->name(), "wall");
    EXPECT_TRUE(hit.isStatic());
    EXPECT_NEAR(hit.point.x, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast(Ray({15, 0, 0}, Vector3::right), hit));
    EXPECT_EQ(hit.gameObject()->name(), "ball");
    EXPECT_FALSE(hit.isStatic());
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::right), hit, 5.0f)) << "beyond the length";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, Vector3::right), hit)) << "passes above everything";
    // A ray from far outside the grid still walks into it.
    ASSERT_TRUE(Physics::Raycast(Ray({-2000, 0, 0}, Vector3::right), hit));
    EXPECT_EQ(hit.gameObject()->name(), "behind");
}

// Every collider on the mask's layers whose volume the sphere touches, worked out without the
// grid, nearest first; the first `limit` of them.
std::vector<Collider*> BruteForce(const std::vector<Collider*>& all, const Vector3& c, float r,
                                  int mask = Physics::AllLayers, std::size_t limit = SIZE_MAX,
                                  std::uint32_t skipTag = 0) {
    std::vector<std::pair<float, Collider*>> hits;
    for (Collider* col : all) {
        if (!col->isActiveAndEnabled() || !LayerMask::Contains(mask, col->layer())) continue;
        if (skipTag != 0 && col->userTag() == skipTag) continue;
        const float d = col->ComputeWorldShape().Distance(c);
        if (d <= r) hits.emplace_back(d, col);
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second->stableId() < b.second->stableId());
    });
    std::vector<Collider*> out;
    for (auto& h : hits)
        if (out.size() < limit) out.push_back(h.second);
    return out;
}

std::vector<Collider*> Colliders(std::span<const PhysicsWorld::Found> found) {
    std::vector<Collider*> out;
    for (const auto& f : found) out.push_back(f.collider);
    return out;
}

TEST_F(PhysicsQueryTest, GridAgreesWithBruteForceAfterManyRandomMoves) {
    Random::InitState(1234);
    const float cell = PhysicsWorld::kDefaultCellSize;
    // Points on cell edges, a hair either side of them, and anywhere.
    auto coordinate = [&](float span) {
        const float edge = cell * static_cast<float>(Random::Range(-6, 7));
        switch (Random::Range(0, 4)) {
            case 0: return edge;
            case 1: return edge + 1e-4f;
            case 2: return edge - 1e-4f;
            default: return Random::Range(-span, span);
        }
    };
    // Some colliders hang under a parent that moves them without their own transform changing.
    std::vector<GameObject*> parents;
    for (int i = 0; i < 4; ++i) parents.push_back(GameObject::Create(std::string("p").append(std::to_string(i))));
    std::vector<Collider*> all;
    for (int i = 0; i < 90; ++i) {
        GameObject* g = GameObject::Create(std::string("c").append(std::to_string(i)));
        if (i % 7 == 0) g->SetParent(parents[static_cast<std::size_t>(i) % parents.size()]);
        g->layer = Random::Range(0, 4);
        g->isStatic = Random::Range(0, 3) == 0;
        switch (i % 4) {
            case 0: g->AddComponent<SphereCollider>()->radius = Random::Range(0.0f, 2.0f); break;
            case 1: g->AddComponent<BoxCollider>()->size = {Random::Range(0.1f, 5.0f), 1.0f, Random::Range(0.1f, 5.0f)}; break;
            case 2: {
                auto* cap = g->AddComponent<CapsuleCollider>();
                cap->radius = Random::Range(0.1f, 1.0f);
                cap->direction = Random::Range(0, 3);
                break;
            }
            default: g->AddComponent<CharacterController>()->radius = Random::Range(0.2f, 0.8f);
        }
        all.push_back(g->GetComponent<Collider>());
    }
    PhysicsWorld& physics = world().Module<PhysicsWorld>();
    for (int round = 0; round < 120; ++round) {
        for (GameObject* p : parents)
            if (Random::Range(0, 2) == 0) p->transform().SetPosition({coordinate(12.0f), 0, coordinate(12.0f)});
        for (Collider* c : all) {
            Transform& t = c->transform();
            // Most stand still; some change only what they are made of, their layer or their
            // static flag, which a sync must still see.
            switch (Random::Range(0, 8)) {
                case 0:
                case 1:
                    if (Random::Range(0, 40) == 0) t.SetPosition({Random::Range(-900.0f, 900.0f), 0, Random::Range(-900.0f, 900.0f)});
                    else t.SetPosition({coordinate(24.0f), Random::Range(-1.0f, 1.0f), coordinate(24.0f)});
                    t.SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
                    break;
                case 2:
                    if (auto* s = dynamic_cast<SphereCollider*>(c)) s->radius = Random::Range(0.0f, 3.0f);
                    else c->center = {Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)};
                    break;
                case 3: c->gameObject()->layer = Random::Range(0, 4); break;
                case 4: c->gameObject()->isStatic = !c->gameObject()->isStatic; break;
                default: break;
            }
            if (Random::Range(0, 25) == 0) c->SetEnabled(!c->enabled());
        }
        physics.SyncTransforms();
        std::string error;
        ASSERT_TRUE(physics.Verify(&error)) << "round " << round << ": " << error;
        for (int q = 0; q < 8; ++q) {
            const Vector3 centre(coordinate(26.0f), 0, coordinate(26.0f));
            const float r = q == 0 ? cell : Random::Range(0.0f, 9.0f);
            const int mask = q % 2 ? Physics::AllLayers : Random::Range(0, 16);
            const std::size_t limit = q % 3 == 0 ? SIZE_MAX : static_cast<std::size_t>(Random::Range(1, 12));
            EXPECT_EQ(Colliders(physics.OverlapSphere(centre, r, mask, limit)), BruteForce(all, centre, r, mask, limit))
                << "round " << round << " query at " << centre.x << ", " << centre.z << " radius " << r << " mask "
                << mask << " limit " << limit;
        }
    }
}

// Crowds packed into single cells that then move on: emptied cells hand their room to the
// cells filling up, and the grid must stay exact whichever room an item's cell ends up in.
TEST_F(PhysicsQueryTest, CrowdsMovingFromCellToCellKeepTheGridExact) {
    Random::InitState(31);
    const float cell = PhysicsWorld::kDefaultCellSize;
    std::vector<Collider*> all;
    for (int i = 0; i < 70; ++i)
        all.push_back(Sphere(std::string("m").append(std::to_string(i)), {0, 0, 0}, i % 3 ? 0.3f : 0.0f, i % 2));
    PhysicsWorld& physics = world().Module<PhysicsWorld>();
    for (int round = 0; round < 40; ++round) {
        // One to three packs, each inside one cell, of uneven sizes so that cells outgrow the
        // room they borrow; a few strays cross cell edges.
        const int packs = Random::Range(1, 4);
        float cx[3], cz[3];
        for (int p = 0; p < packs; ++p) {
            cx[p] = cell * static_cast<float>(Random::Range(-6, 6));
            cz[p] = cell * static_cast<float>(Random::Range(-6, 6));
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            const int p = static_cast<int>(i * i % static_cast<std::size_t>(packs));
            const float spread = i % 11 == 0 ? cell * 1.5f : cell * 0.4f;
            all[i]->transform().SetPosition({cx[p] + cell * 0.5f + Random::Range(-spread, spread), 0,
                                             cz[p] + cell * 0.5f + Random::Range(-spread, spread)});
        }
        physics.SyncTransforms();
        std::string error;
        ASSERT_TRUE(physics.Verify(&error)) << "round " << round << ": " << error;
        for (int p = 0; p < packs; ++p)
            for (std::size_t limit : {std::size_t{5}, std::size_t{50}, SIZE_MAX}) {
                const Vector3 centre(cx[p] + cell * 0.5f, 0, cz[p] + cell * 0.5f);
                EXPECT_EQ(Colliders(physics.OverlapSphere(centre, 3.0f, Physics::AllLayers, limit)),
                          BruteForce(all, centre, 3.0f, Physics::AllLayers, limit))
                    << "round " << round << " pack " << p << " limit " << limit;
            }
    }
}

// A crowd far denser than a cell holds and queries whose buffer keeps only a few of the hits:
// the nearest ones must still come out, in order, whichever cell they were filed under.
TEST_F(PhysicsQueryTest, CappedQueriesInACrowdKeepTheNearestInOrder) {
    Random::InitState(77);
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        // Rows on a fine lattice give many exactly equal distances.
        const Vector3 at = i % 3 ? Vector3(Random::Range(-20.0f, 20.0f), 0, Random::Range(-5.0f, 5.0f))
                                 : Vector3(static_cast<float>(i % 40) - 20.0f, 0, static_cast<float>(i % 10) - 5.0f);
        all.push_back(Sphere(std::string("t").append(std::to_string(i)), at, i % 5 ? 0.4f : 0.0f, i % 2));
    }
    Physics::SyncTransforms();
    PhysicsWorld& physics = world().Module<PhysicsWorld>();
    const std::size_t limits[] = {1, 2, 7, 50, 64, 500};
    for (int q = 0; q < 60; ++q) {
        const Vector3 centre = q % 4 ? Vector3(Random::Range(-22.0f, 22.0f), 0, Random::Range(-6.0f, 6.0f))
                                     : Vector3(static_cast<float>(q % 20) - 10.0f, 0, 0);
        for (std::size_t limit : limits) {
            const float r = Random::Range(0.5f, 8.0f);
            EXPECT_EQ(Colliders(physics.OverlapSphere(centre, r, Physics::AllLayers, limit)),
                      BruteForce(all, centre, r, Physics::AllLayers, limit))
                << "query " << q << " radius " << r << " limit " << limit;
        }
    }
    // The caller's buffer form gives the same first ones.
    Collider* buffer[5] = {};
    const int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 6.0f, buffer, Physics::AllLayers);
    EXPECT_EQ(std::vector<Collider*>(buffer, buffer + n), BruteForce(all, {0, 0, 0}, 6.0f, Physics::AllLayers, 5));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 6.0f, std::span<Collider*>(), Physics::AllLayers), 0);
}

// Walls and lying logs crossing many cells among a crowd packed tighter than the nearest hits
// of a small buffer reach: the far cells are never looked at, yet a long collider filed in
// them too must still come out once, where it is among the nearest.
TEST_F(PhysicsQueryTest, LongCollidersAcrossSkippedCellsAreFoundOnce) {
    Random::InitState(515);
    const float cell = PhysicsWorld::kDefaultCellSize;
    std::vector<Collider*> all;
    for (int i = 0; i < 24; ++i) {
        GameObject* g = GameObject::Create(std::string("long").append(std::to_string(i)));
        g->layer = i % 2;
        // Their ends on cell edges or a hair either side.
        const float nudge = static_cast<float>(Random::Range(-1, 2)) * 1e-4f;
        g->transform().SetPosition({cell * static_cast<float>(Random::Range(-5, 6)) + nudge, 0,
                                    cell * static_cast<float>(Random::Range(-3, 4)) - nudge});
        if (i % 3 == 0) {
            g->AddComponent<BoxCollider>()->size = {Random::Range(6.0f, 30.0f), 2.0f, Random::Range(0.2f, 1.0f)};
            g->transform().SetEulerAngles({0, Random::Range(0.0f, 180.0f), 0});
        } else {
            auto* log = g->AddComponent<CapsuleCollider>();
            log->radius = Random::Range(0.1f, 0.6f);
            log->height = Random::Range(5.0f, 25.0f);
            log->direction = i % 2 ? 0 : 2;
        }
        all.push_back(g->GetComponent<Collider>());
    }
    for (int i = 0; i < 500; ++i)
        all.push_back(Sphere(std::string("c").append(std::to_string(i)),
                             {Random::Range(-20.0f, 20.0f), 0, Random::Range(-12.0f, 12.0f)}, 0.3f, i % 2));
    Physics::SyncTransforms();
    PhysicsWorld& physics = world().Module<PhysicsWorld>();
    std::string error;
    ASSERT_TRUE(physics.Verify(&error)) << error;
    for (int q = 0; q < 80; ++q) {
        const Vector3 centre(Random::Range(-24.0f, 24.0f), Random::Range(-1.0f, 1.0f), Random::Range(-14.0f, 14.0f));
        const float r = Random::Range(1.0f, 14.0f);
        for (std::size_t limit : {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{40}}) {
            const int mask = q % 3 ? Physics::AllLayers : 1;
            EXPECT_EQ(Colliders(physics.OverlapSphere(centre, r, mask, limit)), BruteForce(all, centre, r, mask, limit))
                << "query " << q << " at " << centre.x << ", " << centre.z << " radius " << r << " limit " << limit;
        }
    }
}

// Radii and centres far past the grid: the query's cells are held to the grid before they
// become cell numbers, and the answer is the brute force's.
TEST_F(PhysicsQueryTest, HugeRadiiAndFarCentresAgreeWithBruteForce) {
    std::vector<Collider*> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(Sphere(std::string("s").append(std::to_string(i)),
                             {static_cast<float>(i % 8) * 3.0f - 12.0f, 0, static_cast<float>(i / 8) * 3.0f - 6.0f}, 0.5f));
    Physics::SyncTransforms();
    PhysicsWorld& physics = world().Module<PhysicsWorld>();
    const struct {
        Vector3 centre;
        float radius;
        std::size_t limit;
    } cases[] = {
        {{0, 0, 0}, 1e30f, SIZE_MAX}, {{0, 0, 0}, 1e30f, 5},          {{0, 0, 0}, Mathf::Infinity, 3},
        {{1e20f, 0, -1e20f}, 1e30f, 7}, {{-3e9f, 0, 2e9f}, 10.0f, SIZE_MAX}, {{5e7f, 0, 0}, 5e7f + 20.0f, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Colliders(physics.OverlapSphere(c.centre, c.radius, Physics::AllLayers, c.limit)),
                  BruteForce(all, c.centre, c.radius, Physics::AllLayers, c.limit))
            << "centre " << c.centre.x << ", " << c.centre.z << " radius " << c.radius << " limit " << c.limit;
}

// Tags change at any moment, without a sync, while the colliders move about a crowded zone: a
// query leaving one tag out must give the brute-force answer over the others, buffer cut
// included, and hand back each hit's user value.
TEST_F(PhysicsQueryTest, LeavingATagOutAgreesWithBruteForceAndHandsBackUserValues) {
    Random::InitState(4321);
    // Tags past the counted ones share a cell's last stretch.
    auto tag = [] {
        constexpr std::uint32_t kTags[] = {0, 1, 2, 3, 9, 12};
        return kTags[Random::Range(0, 6)];
    };
    std::vector<Collider*> all;
    std::vector<int> owners(300);
    for (int i = 0; i < 300; ++i) {
        const Vector3 at(Random::Range(-12.0f, 12.0f), 0, Random::Range(-4.0f, 4.0f));
        Collider* c = i % 3 ? static_cast<Collider*>(Sphere(std::string("s").append(std::to_string(i)), at, 0.4f, i % 2))
                            : nullptr;
        if (!c) {
            GameObject* g = GameObject::Create(std::string("k").append(std::to_string(i)));
            g->transform().SetPosition(at);
            c = g->AddComponent<CharacterController>();
        }
        c->SetUser(&owners[static_cast<std::size_t>(i)], tag());
        all.push_back(c);
    }
    PhysicsWorld& physics = world().Module<PhysicsWorld>();
    Physics::SyncTransforms();
    for (int round = 0; round < 30; ++round) {
        for (Collider* c : all) {
            if (Random::Range(0, 3) == 0)
                c->transform().SetPosition({Random::Range(-12.0f, 12.0f), 0, Random::Range(-4.0f, 4.0f)});
            if (Random::Range(0, 6) == 0) c->SetUser(c->userValue(), tag());
            if (Random::Range(0, 40) == 0) c->SetEnabled(!c->enabled());
        }
        Physics::SyncTransforms();
        // Retagged after the sync: the queries must see it straight away.
        for (int k = 0; k < 10; ++k) {
            Collider* c = all[static_cast<std::size_t>(Random::Range(0, 300))];
            c->SetUser(c->userValue(), tag());
        }
        std::string error;
        ASSERT_TRUE(physics.Verify(&error)) << "round " << round << ": " << error;
        for (int q = 0; q < 6; ++q) {
            const Vector3 centre(Random::Range(-13.0f, 13.0f), 0, Random::Range(-5.0f, 5.0f));
            const float r = Random::Range(0.5f, 8.0f);
            const std::uint32_t skip = tag();
            const std::size_t limit = q % 2 ? SIZE_MAX : static_cast<std::size_t>(Random::Range(1, 60));
            const auto found = physics.OverlapSphere(centre, r, Physics::AllLayers, limit, skip);
            EXPECT_EQ(Colliders(found), BruteForce(all, centre, r, Physics::AllLayers, limit, skip))
                << "round " << round << " query " << q << " skipping tag " << skip << " limit " << limit;
            for (const auto& f : found) ASSERT_EQ(f.user, f.collider->userValue());
        }
    }
    // The buffer form: hits with their user values, the left-out tag taking no room.
    Physics::Hit hits[8];
    const int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 6.0f, hits, Physics::AllLayers, 2);
    const std::vector<Collider*> expected = BruteForce(all, {0, 0, 0}, 6.0f, Physics::AllLayers, 8, 2);
    ASSERT_EQ(static_cast<std::size_t>(n), expected.size());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(hits[i].collider, expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(hits[i].userValue, expected[static_cast<std::size_t>(i)]->userValue());
        EXPECT_NE(hits[i].collider->userTag(), 2u);
    }
}

// An army's scan for enemies passes over its own side: behind the front it reads nothing,
// however packed, and in a cell where both sides stand it reads the other side only.
TEST_F(PhysicsQueryTest, AQueryLeavingATagOutReadsNoneOfThatTag) {
    const float cell = PhysicsWorld::kDefaultCellSize;
    std::vector<Collider*> own;
    for (int i = 0; i < 200; ++i) {  // a packed army over four by two cells
        const Vector3 at(0.1f + static_cast<float>(i % 20) * 0.19f * 4.0f, 0, 0.1f + static_cast<float>(i / 20) * 0.7f);
        Collider* c = Sphere(std::string("own").append(std::to_string(i)), at, 0.2f);
        c->SetUser(nullptr, 1);
        own.push_back(c);
    }
    Collider* foe = Sphere("foe", {cell * 6 + 1, 0, 1}, 0.2f);
    foe->SetUser(nullptr, 2);
    PhysicsWorld& physics = world().Module<PhysicsWorld>();
    Physics::SyncTransforms();
    const Vector3 centre(cell * 2, 0, 2);
    const std::uint64_t before = physics.Stats().collidersVisited;
    const auto found = physics.OverlapSphere(centre, 30.0f, Physics::AllLayers, 8, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].collider, foe);
    EXPECT_EQ(physics.Stats().collidersVisited - before, 1u) << "only the foe's cell is read";

    // One foe among them: of its cell only the foe is read.
    own[0]->SetUser(nullptr, 2);
    own[0]->transform().SetPosition({2, 0, 2});  // well inside one cell
    Physics::SyncTransforms();
    const std::uint64_t mixed = physics.Stats().collidersVisited;
    const auto near = physics.OverlapSphere(centre, 30.0f, Physics::AllLayers, 8, 1);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0].collider, own[0]);
    const std::size_t inFirstCell = physics.grid().CellAt(physics.grid().CellX(2), physics.grid().CellZ(2)).size();
    EXPECT_GT(inFirstCell, 10u) << "the foe stands among its enemies";
    EXPECT_EQ(physics.Stats().collidersVisited - mixed, 2u);

    // Retagged back and forth in place, the cells keep their sides apart.
    for (int i = 0; i < 200; i += 3) own[static_cast<std::size_t>(i)]->SetUser(nullptr, i % 2 ? 2 : 1);
    std::string error;
    ASSERT_TRUE(physics.Verify(&error)) << error;
    std::vector<Collider*> everyone = own;
    everyone.push_back(foe);
    EXPECT_EQ(Colliders(physics.OverlapSphere(centre, 30.0f, Physics::AllLayers, SIZE_MAX, 1)),
              BruteForce(everyone, centre, 30.0f, Physics::AllLayers, SIZE_MAX, 1));
}

TEST_F(PhysicsQueryTest, ControllerFallsLandsAndReportsGrounded) {
    auto* g = GameObject::Create("troop");
    g->transform().SetPosition({0, 3, 0});
    auto* cc = g->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    cc->skinWidth = 0.01f;
    Step();

    // Dropped from 3 with gravity only: it hits the ground in about 0.8 s and stays there.
    int landedFrame = -1;
    for (int frame = 0; frame < 120; ++frame) {
        const bool grounded = cc->SimpleMove(Vector3::zero);
        if (grounded && landedFrame < 0) landedFrame = frame;
        Step();
    }
    ASSERT_GE(landedFrame, 40);
    EXPECT_LE(landedFrame, 56);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(g->transform().position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);

    // A step down the slope of the fall: a static crate to stand on.
    auto* crate = GameObject::Create("crate");
    crate->isStatic = true;
    crate->transform().SetPosition({3, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->size = {2, 1, 2};
    g->transform().SetPosition({3, 2.5f, 0});
    Physics::SyncTransforms();
    for (int frame = 0; frame < 90; ++frame) {
        cc->SimpleMove(Vector3::zero);
        Step();
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(g->transform().position().y, 1.0f, 0.01f);

    // Walking into the side of a tall wall stops at its face.
    auto* wall = GameObject::Create("wall");
    wall->isStatic = true;
    wall->transform().SetPosition({0, 2, 5});
    wall->AddComponent<BoxCollider>()->size = {6, 4, 1};
    g->transform().SetPosition({0, 0, 0});
    Physics::SyncTransforms();
    const CollisionFlags flags = cc->Move({0, 0, 8});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_NEAR(g->transform().position().z, 4.5f - cc->radius, 0.01f);
}

TEST_F(PhysicsQueryTest, ControllerIsBlockedOnlyByStaticSolidsOnLayersItMeets) {
    auto* g = GameObject::Create("troop");
    g->layer = 3;
    auto* cc = g->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    auto wall = [](const char* name, float z, int layer) {
        auto* w = GameObject::Create(name);
        w->layer = layer;
        w->transform().SetPosition({0, 2, z});
        w->AddComponent<BoxCollider>()->size = {6, 4, 1};
        return w;
    };
    GameObject* troops = wall("troops", 3, 0);  // moving colliders: walked through
    GameObject* trigger = wall("trigger", 5, 0);
    trigger->isStatic = true;
    trigger->GetComponent<Collider>()->isTrigger = true;
    GameObject* ignored = wall("ignored", 7, 4);
    ignored->isStatic = true;
    Physics::IgnoreLayerCollision(3, 4);
    GameObject* solid = wall("solid", 9, 0);
    solid->isStatic = true;
    Step();
    auto walk = [&] {
        g->transform().SetPosition({0, 0, 0});
        Physics::SyncTransforms();
        cc->Move({0, 0, 12});
        return g->transform().position().z;
    };
    EXPECT_NEAR(walk(), 8.5f - cc->radius, 0.01f) << "stopped by the static wall only";
    solid->isStatic = false;
    EXPECT_NEAR(walk(), 12.0f, 0.01f) << "no longer static, no longer in the way";
    troops->isStatic = true;
    EXPECT_NEAR(walk(), 2.5f - cc->radius, 0.01f) << "made static, it blocks from the next sync";
    Physics::IgnoreLayerCollision(3, 4, false);
    troops->isStatic = false;
    EXPECT_NEAR(walk(), 6.5f - cc->radius, 0.01f);
    std::string error;
    EXPECT_TRUE(world().Module<PhysicsWorld>().Verify(&error)) << error;
}

TEST_F(PhysicsQueryTest, DebrisFlungUpComesToRestOnTheGround) {
    auto* g = GameObject::Create("debris");
    g->transform().SetPosition({0, 1, 0});
    auto* rb = g->AddComponent<Rigidbody>();
    rb->AddForce({3, 6, 0}, ForceMode::Impulse);
    rb->AddTorque({0, 0, 5}, ForceMode::Impulse);
    float highest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        highest = std::max(highest, g->transform().position().y);
        ASSERT_GE(g->transform().position().y, -1e-3f) << "sank through the ground at frame " << frame;
    }
    EXPECT_GT(highest, 2.5f);
    EXPECT_TRUE(rb->isGroundContact());
    EXPECT_LT(rb->velocity.magnitude(), 0.05f);
    EXPECT_GT(g->transform().position().x, 1.0f);
}

}  // namespace
