/*
 * Tests path planning and crowd steering on a small walled field, from sampling the mesh up to
 * hundreds of agents planning at once. Field builds the ground and the wall, and Unit makes an
 * object with a character controller and an agent that only plans. Walker closes the loop for such
 * units: it moves the object along the agent's velocity and hands the new position back. A
 * destination set on an agent is planned during later steps, so the tests step the world before
 * they expect a path or a velocity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <DetourCrowd.h>

#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/CharacterController.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

// Walks its object along the agent's steering velocity the way the game's units do: the agent
// only plans, the walker moves and hands the position back.
class Walker : public Component {
    HELLAS_COMPONENT(Walker)
public:
    float speed = 3.0f;
    Vector3 goal;
    bool hasGoal = false;

protected:
    // Moves first and reports to the agent afterwards, so the agent plans on from where the object
    // stands now. In the first frame the agent has no destination yet; the last line sets it, and
    // walking starts once a path is there.
    void Update() override {
        auto* agent = GetComponent<NavMeshAgent>();
        if (!agent || !hasGoal) return;
        Vector3 p = transform().position();
        const Vector3 to = goal - p;
        // Height is left out, so only the way along the ground counts. At speed 3 and 60 frames a
        // second a step is 0.05, shorter than the 0.1 stopping range, so the walker does not jump
        // back and forth across its goal.
        if (Vector3(to.x, 0, to.z).magnitude() > 0.1f && agent->isOnNavMesh()) {
            // Only the direction comes from the agent; the pace is the walker's own speed, even
            // where the agent would slow down.
            const Vector3 d = agent->desiredVelocity().normalized();
            p += d * speed * Time::deltaTime();
            p.y = 0.0f;
            transform().SetPosition(p);
        }
        agent->speed = speed;
        // Both calls are made only on a real difference. Setting the destination anew each frame
        // would keep asking for a new plan.
        if ((agent->nextPosition() - p).magnitude() > 1e-5f) agent->SetNextPosition(p);
        if ((agent->destination() - goal).magnitude() > 1e-5f) agent->SetDestination(goal);
    }
};
HELLAS_REGISTER_COMPONENT(Walker, Component)

class NavigationTest : public hellas::test::EngineFixture {
protected:
    // A lane 40 long and 12 deep at height 0, with a wall across its middle that leaves a gap
    // at the far side (z from 3 to 6).
    void Field(bool wall = true) {
        auto* ground = GameObject::Create("Ground");
        ground->isStatic = true;
        auto* surface = ground->AddComponent<NavMeshSurface>();
        surface->size = {40, 0, 12};
        surface->agentRadius = 0.4f;
        if (wall) {
            auto* w = GameObject::Create("Wall");
            w->isStatic = true;
            w->layer = 9;
            // Centred at z -1.5 and 9 long, the wall covers z from -6 to 3, and with width 1 it
            // covers x from -0.5 to 0.5.
            w->transform().SetPosition({0, 1, -1.5f});
            w->AddComponent<BoxCollider>()->size = {1, 2, 9};
        }
    }
    // The agent gets no size of its own: it takes radius and height from the controller. With both
    // update flags off it leaves the object where it is; tests that want it moved switch
    // updatePosition on.
    GameObject* Unit(const std::string& name, const Vector3& at, float radius = 0.4f) {
        auto* g = GameObject::Create(name);
        g->transform().SetPosition(at);
        auto* cc = g->AddComponent<CharacterController>();
        cc->radius = radius;
        cc->height = 1.8f;
        auto* agent = g->AddComponent<NavMeshAgent>();
        agent->updatePosition = false;
        agent->updateRotation = false;
        return g;
    }
    NavMeshWorld& nav() { return world().Module<NavMeshWorld>(); }
};

// No Step comes between Field and the first query, so the mesh must already answer for a surface
// that was only just added.
TEST_F(NavigationTest, SamplingFindsTheMeshWithinReachOnly) {
    Field();
    NavMeshHit hit;
    struct Case {
        const char* what;
        Vector3 point;
        float reach;
        bool found;
    };
    // The walkable area ends about an agent radius, 0.4, short of walls and edges. From the middle
    // of the wall the ground is thus about 0.5 + 0.4 = 0.9 away: within a reach of 1.5 but not of
    // 0.5.
    const Case cases[] = {
        {"on the lane", {5, 0, 2}, 1.0f, true},
        {"a little above it", {5, 0.6f, 2}, 1.0f, true},
        {"just past the lane's edge", {5, 0, 6.2f}, 1.0f, true},
        {"beside the lane beyond reach", {5, 0, 9}, 1.0f, false},
        {"far off", {100, 0, 100}, 1.0f, false},
        {"inside the wall, its side within reach", {0, 0, -1.5f}, 1.5f, true},
        {"inside the wall, out of reach", {0, 0, -1.5f}, 0.5f, false},
        {"negative reach", {5, 0, 2}, -1.0f, false},
    };
    for (const Case& c : cases) {
        const bool found = NavMesh::SamplePosition(c.point, hit, c.reach);
        EXPECT_EQ(found, c.found) << c.what;
        // hit is shared by all the cases, so a failed query has to clear the flag that an earlier
        // success left in it.
        EXPECT_EQ(hit.hit, c.found) << c.what;
        if (!found) continue;
        EXPECT_LE(hit.distance, c.reach + 1e-4f) << c.what;
        EXPECT_LE(std::fabs(hit.position.y), 0.25f) << c.what << ": the lane is at height 0";
        EXPECT_LE(std::fabs(hit.position.z), 6.0f) << c.what;
        // Has force only for the points with x 0, those inside the wall, whose answer must lie
        // beyond its side at 0.5. For the others the bound is 0 and holds anyway.
        EXPECT_GE(std::fabs(hit.position.x), c.point.x == 0 ? 0.5f : 0.0f) << c.what << ": not inside the wall";
    }
}

TEST_F(NavigationTest, NoSurfaceMeansNoMeshAndAgentsOffIt) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5.0f));
    // Made before there is any mesh: the agent has to wait, refuse destinations and give no
    // velocity, without failing.
    GameObject* u = Unit("u", {0, 0, 0});
    Step();
    auto* agent = u->GetComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero);

    // A surface switched on later builds the mesh before the next frame; the waiting agent joins.
    Field(false);
    Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({5, 0, 0}));
    // Switched off again, the mesh goes and the agent is off it.
    Find("Ground")->SetActive(false);
    Step();
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_FALSE(agent->isOnNavMesh());
}

// Two agents in one world: one only plans, the other also moves its object. The planner's
// controller is wider than the one Unit gives by default, so its radius cannot be mistaken for
// that default.
TEST_F(NavigationTest, PlanningAgentsSteerButNeverMoveTheirObject) {
    Field();
    GameObject* planner = Unit("planner", {-10, 0, -3}, 0.6f);
    GameObject* mover = Unit("mover", {-10, 0, 3});
    mover->GetComponent<NavMeshAgent>()->updatePosition = true;
    Step();
    auto* a = planner->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(a->effectiveRadius(), 0.6f) << "radius from the character controller";
    EXPECT_FLOAT_EQ(a->effectiveHeight(), 1.8f);
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({10, 0, -3}));
    ASSERT_TRUE(mover->GetComponent<NavMeshAgent>()->SetDestination({-4, 0, 3}));
    EXPECT_EQ(a->destination(), Vector3(10, 0, -3));
    StepSeconds(0.5);

    EXPECT_EQ(planner->transform().position(), Vector3(-10, 0, -3)) << "a planning agent leaves its object alone";
    const Vector3 v = a->desiredVelocity();
    // Straight to the goal the velocity would have no z part. Toward the corner of the gap,
    // roughly (-0.9, 3.4) seen from (-10, -3), z makes up more than half of it, so the bound of
    // 0.2 leaves room for the crowd's own steering.
    EXPECT_GT(v.magnitude(), 0.5f);
    // The wall blocks the straight line, so the path bends toward the gap at positive z.
    EXPECT_GT(v.z, 0.2f * v.magnitude());
    EXPECT_GT(mover->transform().position().x, -9.0f) << "a moving agent walks on its own";

    // A goal inside the wall plans to the ground beside it; one far off the field plans nothing.
    EXPECT_TRUE(a->SetDestination({0, 0, -4}));
    EXPECT_FALSE(a->SetDestination({0, 0, 40}));
    // The path to the earlier goal is gone too, so a refused request does not leave the agent
    // walking to its old destination.
    EXPECT_FALSE(a->hasPath());
    ASSERT_TRUE(a->SetDestination({10, 0, -3}));
    StepSeconds(0.1);

    // Within the stopping distance of the end the steering stops.
    a->stoppingDistance = 30.0f;
    StepSeconds(0.1);
    EXPECT_EQ(a->desiredVelocity(), Vector3::zero);
    a->ResetPath();
    // Back to 0, so that the zero velocity below comes from the missing path and not from the
    // stopping distance.
    a->stoppingDistance = 0.0f;
    StepSeconds(0.1);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->desiredVelocity(), Vector3::zero);
}

// Walkers on the given trips for `seconds`; the closest any two came, and where each ended.
struct Outcome {
    // Stays at infinity with fewer than two walkers, as there is no pair to measure.
    float closest = Mathf::Infinity;
    // How far a walker's centre came inside the wall's side, so 0 means never: at x 0.2 it is 0.5
    // - 0.2 = 0.3.
    float deepestInWall = 0.0f;
    // Distance from the goal at the end, in the order of the trips.
    std::vector<float> missedBy;
};

class WalkingTest : public NavigationTest {
protected:
    struct Trip {
        Vector3 from, to;
    };
    // Makes a unit with a Walker for each trip, runs the world at 60 frames a second and measures
    // after each frame. The distances are taken between centres, so bodies of radius 0.4 touch at
    // 0.8. The wall is measured even on a field without one, where the figure means nothing.
    Outcome Walk(const std::vector<Trip>& trips, double seconds,
                 ObstacleAvoidanceType avoidance = ObstacleAvoidanceType::MedQualityObstacleAvoidance) {
        std::vector<GameObject*> units;
        for (std::size_t i = 0; i < trips.size(); ++i) {
            GameObject* g = Unit(std::string("w").append(std::to_string(i)), trips[i].from);
            g->GetComponent<NavMeshAgent>()->obstacleAvoidanceType = avoidance;
            auto* w = g->AddComponent<Walker>();
            w->goal = trips[i].to;
            w->hasGoal = true;
            units.push_back(g);
        }
        Outcome out;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Step();
            for (std::size_t i = 0; i < units.size(); ++i) {
                const Vector3 p = units[i]->transform().position();
                if (std::fabs(p.x) < 0.5f && p.z < 3.0f)
                    out.deepestInWall = std::max(out.deepestInWall, 0.5f - std::fabs(p.x));
                // Starting at i + 1 looks at each pair once and never at a walker with itself,
                // which would make closest 0.
                for (std::size_t j = i + 1; j < units.size(); ++j)
                    out.closest = std::min(out.closest, Vector3::Distance(p, units[j]->transform().position()));
            }
        }
        for (std::size_t i = 0; i < units.size(); ++i)
            out.missedBy.push_back(Vector3::Distance(units[i]->transform().position(), trips[i].to));
        // The units are taken away, and the Step lets that take effect, so a second Walk in the
        // same test starts on an empty field.
        for (GameObject* g : units) GameObject::Destroy(g);
        Step();
        return out;
    }
};

TEST_F(WalkingTest, WalkersGoRoundTheWallToTheirGoals) {
    Field();
    std::vector<Trip> trips;
    // The lines lie at z -5, -2.5, 0 and 2.5, all below 3, so the wall stands in the way of each
    // one. The longest way round is about 30, some 10 seconds at speed 3, half of the time given.
    for (int i = 0; i < 4; ++i) trips.push_back({{-12, 0, -5.0f + 2.5f * i}, {12, 0, -5.0f + 2.5f * i}});
    const Outcome o = Walk(trips, 20.0);
    for (std::size_t i = 0; i < trips.size(); ++i) EXPECT_LT(o.missedBy[i], 0.5f) << "walker " << i;
    EXPECT_EQ(o.deepestInWall, 0.0f) << "nobody walked through the wall";
}

TEST_F(WalkingTest, AvoidanceKeepsCrossingWalkersApart) {
    Field(false);
    // Pairs walking head-on along the same lines.
    std::vector<Trip> trips;
    for (int i = 0; i < 3; ++i) {
        // The lanes lie 4 apart, far enough that the close meetings happen within a pair.
        const float z = -4.0f + 4.0f * i;
        trips.push_back({{-10, 0, z}, {10, 0, z}});
        // Shifted by 0.2, the two pass at that distance if neither gives way, which is what the
        // run without avoidance must show with less than 0.3.
        trips.push_back({{10, 0, z + 0.2f}, {-10, 0, z + 0.2f}});
    }
    const Outcome avoiding = Walk(trips, 14.0);
    for (std::size_t i = 0; i < trips.size(); ++i) EXPECT_LT(avoiding.missedBy[i], 0.5f) << "walker " << i;
    const Outcome blind = Walk(trips, 14.0, ObstacleAvoidanceType::NoObstacleAvoidance);
    // Two radii are 0.8.
    EXPECT_GT(avoiding.closest, 0.6f);
    EXPECT_LT(blind.closest, 0.3f) << "without avoidance they walk into each other";
}

// Builds the field from a scene file instead of code, then lets an agent that moves and turns its
// own object run round a pillar that stands on its straight line.
TEST_F(NavigationTest, SceneLoadBuildsTheMeshFromGroundAndObstacleColliders) {
    hellas::test::TempDir res;
    // The surface's size is all zeros, so the area comes from the ground box: its centre at y -0.5
    // and height 1 put the top at 0, and it reaches from x -15 to 15 and z -5 to 5.
    res.Write("BuildSettings.json", R"({"scenes": ["Field"]})");
    // The ground is a static box whose top is the walkable surface; a pillar stands on it.
    res.Write("Scenes/Field.scene", R"({"objects": [
        {"name": "Ground", "static": true, "position": [0, -0.5, 0],
         "components": [{"$type": "BoxCollider", "size": [30, 1, 10]},
                        {"$type": "NavMeshSurface", "size": [0, 0, 0], "maxAgents": 24}]},
        {"name": "Pillar", "static": true, "position": [0, 1, 0],
         "components": [{"$type": "SphereCollider", "radius": 1.5}]},
        {"name": "Runner", "position": [-8, 0, 0],
         "components": [{"$type": "CharacterController", "radius": 0.4, "height": 1.8},
                        {"$type": "NavMeshAgent", "updatePosition": true, "updateRotation": true, "speed": 4}]}
    ]})");
    // The resources have to point at the temporary folder before the load, which looks the scene
    // up by name.
    UseResources(res.path());
    ASSERT_TRUE(LoadScene("Field")) << SceneManager::LastError();
    ASSERT_TRUE(nav().hasMesh());
    // Detour's count here is the number of places in the crowd, not of agents in use: the scene
    // has a single runner. The agentCount of NavMeshWorld is the one that follows the agents.
    EXPECT_EQ(nav().crowd()->getAgentCount(), 24) << "the crowd reserved as the surface says";

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 4}, hit, 1.0f));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f)) << "the pillar's middle is no ground";
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 8}, hit, 1.0f)) << "off the ground box";

    GameObject* runner = Find("Runner");
    auto* agent = runner->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    agent->SetDestination({8, 0, 0});
    float nearestToPillar = Mathf::Infinity;
    float facingMidway = 0.0f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step();
        // One second in, the runner should still be on its way: 16 at speed 4 takes at least 4
        // seconds. It began facing +z, where forward.x is 0, so more than 0.5 shows that it has
        // turned toward +x.
        if (frame == 60) facingMidway = runner->transform().forward().x;
        const Vector3 p = runner->transform().position();
        // Measured flat from the pillar's axis at the origin. The sphere is widest, 1.5, at height
        // 1, which is within the height of the runner.
        nearestToPillar = std::min(nearestToPillar, Vector3(p.x, 0, p.z).magnitude());
    }
    EXPECT_LT(Vector3::Distance(runner->transform().position(), {8, 0, 0}), 0.5f);
    EXPECT_GT(nearestToPillar, 1.5f) << "went round the pillar";
    EXPECT_GT(facingMidway, 0.5f) << "turned to face its way";
}

TEST_F(NavigationTest, SwitchedOffAgentLeavesTheCrowdAndComesBackToItsDestination) {
    Field(false);
    GameObject* u = Unit("u", {-10, 0, 0});
    GameObject* other = Unit("other", {-8, 0, 0});
    Step();
    auto* a = u->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    StepSeconds(0.2);
    EXPECT_GT(a->desiredVelocity().x, 0.5f);
    // Taken while both agents are in the crowd; the switch must show in the count at once, without
    // a Step.
    const std::size_t before = nav().agentCount();
    a->SetEnabled(false);
    EXPECT_EQ(nav().agentCount(), before - 1);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->desiredVelocity(), Vector3::zero);
    // Back on where its object now stands, it plans for the destination it had.
    u->transform().SetPosition({0, 0, 3});
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->nextPosition().x, 0.0f, 0.3f);
    // The destination outlives the time out of the crowd, though the agent's place there is given
    // up and taken anew.
    EXPECT_EQ(a->destination(), Vector3(10, 0, 0));
    StepSeconds(0.2);
    EXPECT_GT(a->desiredVelocity().x, 0.5f);
    // The neighbour must not lose its place when another agent leaves the crowd and returns.
    EXPECT_TRUE(other->GetComponent<NavMeshAgent>()->isOnNavMesh());
}

TEST_F(NavigationTest, TeleportedAgentPlansFromItsNewPlace) {
    Field();
    GameObject* u = Unit("u", {-10, 0, -3});
    Step();
    auto* a = u->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(a->SetDestination({-10, 0, 5}));
    StepSeconds(0.2);
    // The goal lies straight along +z on the same side of the wall, so this direction is clearly
    // unlike the one expected after the jump.
    EXPECT_GT(a->desiredVelocity().z, 0.5f);
    // Put across the wall, the path is planned from there: now the goal lies back along -x.
    a->SetNextPosition({10, 0, 5});
    EXPECT_NEAR(a->nextPosition().x, 10.0f, 1e-3f);
    StepSeconds(0.2);
    EXPECT_LT(a->desiredVelocity().x, -0.5f);
    // Put where there is no ground at all, it is off the mesh until it comes back.
    a->SetNextPosition({100, 0, 100});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->desiredVelocity(), Vector3::zero);
    // Coming back needs no new agent and no switching off and on: a position on the mesh is
    // enough.
    a->SetNextPosition({5, 0, 0});
    EXPECT_TRUE(a->isOnNavMesh());
}

// Warp differs from SetNextPosition in that it looks for walkable ground near the point and tells
// whether it found any. On failure nothing moves.
TEST_F(NavigationTest, WarpPutsAgentAndObjectOnTheNearestWalkablePoint) {
    Field();
    GameObject* u = Unit("u", {-10, 0, -3});
    auto* a = u->GetComponent<NavMeshAgent>();
    a->updatePosition = true;
    Step();
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({-10, 0, 5}));
    StepSeconds(0.2);

    EXPECT_TRUE(a->Warp({10, 0.3f, 5}));
    EXPECT_NEAR(a->nextPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(a->nextPosition().y, 0.0f, 0.25f) << "onto the ground, not where it was asked";
    // Checked before the next Step, so the object has to move within the call itself.
    EXPECT_NEAR(u->transform().position().x, 10.0f, 1e-3f) << "an agent that moves its object takes it along";
    StepSeconds(0.2);
    EXPECT_LT(a->desiredVelocity().x, -0.5f) << "the path is planned again from across the wall";

    // The agent moves its object, so its own position also serves as the place where the object
    // must still be after the refused Warp.
    const Vector3 before = a->nextPosition();
    EXPECT_FALSE(a->Warp({100, 0, 100})) << "nothing walkable near";
    EXPECT_EQ(u->transform().position(), before);

    a->SetEnabled(false);
    EXPECT_FALSE(a->Warp({5, 0, 0})) << "an agent out of the crowd cannot be placed";
}

TEST_F(NavigationTest, CrowdGrowsPastItsReserveWithoutPlanningAnyPathAgain) {
    Field(false);
    auto* surface = FindObject<NavMeshSurface>();
    // Set before the first Step, so the crowd is built with this number of places.
    surface->maxAgents = 40;
    Step();
    ASSERT_TRUE(nav().hasMesh());
    ASSERT_EQ(nav().crowd()->getAgentCount(), 40) << "the crowd has the room the surface asks for";
    std::vector<NavMeshAgent*> agents;
    auto add = [&](int i) {
        // Forty to a row, 0.9 apart, so bodies of radius 0.4 do not touch. The whole-number
        // division picks the row: agents 0 to 39 stand at z -5 and agent 40 at -4.2.
        const Vector3 at(-18.0f + 0.9f * static_cast<float>(i % 40), 0, -5.0f + 0.8f * static_cast<float>(i / 40));
        auto* a = Unit(std::string("u").append(std::to_string(i)), at)->GetComponent<NavMeshAgent>();
        EXPECT_TRUE(a->isOnNavMesh()) << "agent " << i;
        // The goal mirrors z, so each agent has to cross the lane and its velocity needs a clear z
        // part.
        EXPECT_TRUE(a->SetDestination({at.x, 0, -at.z})) << "agent " << i;
        agents.push_back(a);
    };
    for (int i = 0; i < 40; ++i) add(i);
    // Lets all forty plans finish, so that any path found pending further down would have to come
    // from the growth.
    Step(3);
    EXPECT_EQ(nav().crowd()->getAgentCount(), 40) << "filling the reserve does not grow it";
    std::vector<Vector3> where;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->hasPath()) << "agent " << i;
        where.push_back(agents[i]->nextPosition());
    }
    // One more than the room: the crowd grows, and everyone already in it goes on where it
    // stood with the path it had, with nothing planned again.
    add(40);
    EXPECT_GT(nav().crowd()->getAgentCount(), 40);
    EXPECT_EQ(nav().agentCount(), agents.size());
    // Leaves out the newcomer, which is last. No Step has run since it was added, so a lost path
    // or a shifted position is the work of the growth itself.
    for (std::size_t i = 0; i + 1 < agents.size(); ++i) {
        EXPECT_TRUE(agents[i]->hasPath() && !agents[i]->pathPending()) << "agent " << i << " lost its path";
        EXPECT_LT(Vector3::Distance(agents[i]->nextPosition(), where[i]), 1e-4f) << "agent " << i;
    }
    // The newcomer still waits for its first path, which shows that pathPending does tell the two
    // states apart.
    EXPECT_TRUE(agents.back()->pathPending());
    StepSeconds(0.2);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(agents[i]->isOnNavMesh()) << "agent " << i;
        EXPECT_TRUE(agents[i]->hasPath()) << "agent " << i << " lost its destination";
        EXPECT_GT(std::fabs(agents[i]->desiredVelocity().z), 0.1f) << "agent " << i << " heads for its goal";
    }
}

// Hundreds of destinations set in one frame: each agent waits, standing, for its turn at the
// planner, and every one has its path within ten frames.
TEST_F(NavigationTest, ManyDestinationsAtOnceArePlannedOverAFewFrames) {
    Field();
    // Room for more than the 300 agents, so the crowd does not have to grow here.
    FindObject<NavMeshSurface>()->maxAgents = 400;
    Step();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        // Thirty to a row, from x -19 to -1.6, in ten rows from z -5.5 to 4.4. At 0.6 apart bodies
        // of radius 0.4 overlap, so the agents also push each other.
        const Vector3 at(-19.0f + 0.6f * static_cast<float>(i % 30), 0, -5.5f + 1.1f * static_cast<float>(i / 30));
        agents.push_back(Unit(std::string("u").append(std::to_string(i)), at)->GetComponent<NavMeshAgent>());
    }
    Step();
    for (std::size_t i = 0; i < agents.size(); ++i) {
        // Reads where the agent really stands, which need not be the point asked for once the
        // crowd has placed and pushed it.
        const Vector3 at = agents[i]->nextPosition();
        ASSERT_TRUE(agents[i]->SetDestination({-at.x, 0, -at.z})) << "agent " << i;
        ASSERT_TRUE(agents[i]->pathPending()) << "agent " << i;
        EXPECT_FALSE(agents[i]->hasPath());
        // Infinite while waiting, so a check for a small remaining distance does not take an
        // unplanned agent for one that has arrived.
        EXPECT_EQ(agents[i]->remainingDistance(), Mathf::Infinity);
    }
    // While waiting: one changes its mind, one gives up, one is taken away.
    agents[10]->SetDestination({15, 0, 4});
    agents[11]->ResetPath();
    EXPECT_FALSE(agents[11]->pathPending());
    // The pointer stays in the list but must not be used after the next Step, so the loops below
    // test for index 12 before they touch the agent.
    GameObject::Destroy(agents[12]->gameObject());
    int frames = 0;
    auto waiting = [&] {
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (i != 11 && i != 12 && !agents[i]->hasPath()) return true;
        return false;
    };
    // The limit of 30 ends the loop even if some agent never gets a path, and the check after it
    // then fails instead of the test hanging. Ten frames for about 300 plans means some 30 a frame
    // on average.
    for (; waiting() && frames < 30; ++frames) {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (i == 12 || !agents[i]->pathPending()) continue;
            EXPECT_EQ(agents[i]->desiredVelocity(), Vector3::zero) << "agent " << i << " moved before its path";
        }
        Step();
    }
    EXPECT_LE(frames, 10);
    // The request given up must not be planned late, when its turn would have come.
    EXPECT_FALSE(agents[11]->hasPath() || agents[11]->pathPending());
    StepSeconds(0.3);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (i == 11 || i == 12) continue;
        // Packed this close they hold each other back, but all steer.
        EXPECT_GT(agents[i]->desiredVelocity().magnitude(), 0.1f) << "agent " << i;
        // All start left of the wall and are bound for its right: on their way, they head right
        // or for the gap at the far side.
        const Vector3 v = agents[i]->desiredVelocity();
        EXPECT_TRUE(v.x > 0.1f || v.z > 0.1f) << "agent " << i << " heads " << v.x << ", " << v.z;
    }
    // The second destination replaced the first one while both were still waiting, and it is the
    // one that was kept.
    EXPECT_NEAR(agents[10]->destination().x, 15.0f, 1e-4f);
}

}  // namespace
