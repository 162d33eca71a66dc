// Simulation costs side by side: our navigation agents against a bare Detour crowd of the same
// agents, sphere overlaps among a battlefield of colliders, and the animator step.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kAgents = 500;
// Both crowds run the same frames of the same march, through the files meeting in the middle.
constexpr int kFrames = 900;

// The lane: 240 long, 12 deep, two files of units marching at each other.
void BuildLane() {
    auto* ground = GameObject::Create("Ground");
    ground->isStatic = true;
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->size = {240, 0, 12};
    surface->agentRadius = 0.4f;
    surface->cellSize = 0.3f;
}

// Ten ranks of 50 a side, 60 apart: they meet after about ten seconds.
Vector3 Start(int i) {
    const float rank = static_cast<float>(i / 100) * 1.5f;
    return {i % 2 ? 30.0f + rank : -30.0f - rank, 0.0f, -5.0f + static_cast<float>((i / 2) % 50) * 0.2f};
}
Vector3 Goal(int i) { return {i % 2 ? -60.0f : 60.0f, 0.0f, -5.0f + static_cast<float>((i / 2) % 50) * 0.2f}; }

// What a unit does with its planning agent each frame, as the game's units do.
struct Unit {
    GameObject* object;
    NavMeshAgent* agent;
};

void StepUnits(std::vector<Unit>& units, float speed) {
    for (Unit& u : units) {
        Transform& t = u.object->transform();
        Vector3 p = t.position();
        p += u.agent->desiredVelocity().normalized() * (speed * kDt);
        p.y = 0.0f;
        t.SetPosition(p);
        if ((u.agent->nextPosition() - p).sqrMagnitude() > 1e-10f) u.agent->SetNextPosition(p);
    }
}

// Goal: our frame (units, the agents' sync and the crowd step) under 1.3 times the bare crowd's.
void BM_NavOurAgents(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    World w;
    BuildLane();
    NavMeshWorld& nav = w.Module<NavMeshWorld>();
    nav.Rebuild();
    std::vector<Unit> units;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* g = GameObject::Create("u");
        g->transform().SetPosition(Start(i));
        auto* a = g->AddComponent<NavMeshAgent>();
        a->radius = 0.4f;
        a->height = 1.8f;
        a->speed = 3.0f;
        a->updatePosition = false;
        a->updateRotation = false;
        a->SetDestination(Goal(i));
        units.push_back({g, a});
    }
    w.time().deltaTime = kDt;
    for (int i = 0; i < 30; ++i) {
        StepUnits(units, 3.0f);
        nav.StepCrowd(kDt);
    }
    for (auto _ : state) {
        StepUnits(units, 3.0f);
        nav.StepCrowd(kDt);
    }
    state.counters["crowd_capacity"] = nav.crowd()->getAgentCount();
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavOurAgents)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The same agents straight on a Detour crowd of the same mesh, moved by the same rule.
void BM_NavRawCrowd(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    World w;
    BuildLane();
    NavMeshWorld& nav = w.Module<NavMeshWorld>();
    nav.Rebuild();
    // Room for as many agents as our crowd grows to for 500 (its capacity sizes its grid).
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(512, 2.0f, nav.mesh());
    for (int i = 0; i < 4; ++i) crowd->setObstacleAvoidanceParams(i, nav.crowd()->getObstacleAvoidanceParams(i));
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(nav.mesh(), 4096);
    std::vector<int> ids;
    for (int i = 0; i < kAgents; ++i) {
        dtCrowdAgentParams p{};
        p.radius = 0.4f;
        p.height = 1.8f;
        p.maxSpeed = 3.0f;
        p.maxAcceleration = 8.0f;
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 1;
        const Vector3 s = Start(i), g = Goal(i);
        const float pos[3] = {s.x, s.y, s.z};
        const int id = crowd->addAgent(pos, &p);
        const float target[3] = {g.x, g.y, g.z};
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(target, ext, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(id, ref, nearest);
        ids.push_back(id);
    }
    // Where each unit stands: like a transform, moved only by the unit's own rule.
    std::vector<Vector3> where;
    for (int i = 0; i < kAgents; ++i) where.push_back(Start(i));
    auto frame = [&] {
        for (std::size_t k = 0; k < ids.size(); ++k) {
            dtCrowdAgent* ag = crowd->getEditableAgent(ids[k]);
            float v[3];
            dtVcopy(v, ag->nvel);
            v[1] = 0.0f;
            const float len = dtVlen(v);
            float p[3] = {where[k].x, where[k].y, where[k].z};
            if (len > 1e-6f) dtVmad(p, p, v, 3.0f * kDt / len);
            p[1] = 0.0f;
            const float was[3] = {where[k].x, where[k].y, where[k].z};
            where[k] = {p[0], p[1], p[2]};
            // The crowd plans with the speed the agent really had, as our planning agents do.
            dtVsub(ag->vel, p, was);
            dtVscale(ag->vel, ag->vel, 1.0f / kDt);
            if (ag->corridor.movePosition(p, query, crowd->getFilter(0))) dtVcopy(ag->npos, ag->corridor.getPos());
        }
        crowd->update(kDt, nullptr);
    };
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_NavRawCrowd)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// Goal: under 2 us a query, 1,000 colliders on the lane, radius 6, nearest 50 kept.
void BM_OverlapSphere(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    World w;
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = GameObject::Create("c");
        g->layer = 15;
        g->transform().SetPosition({Random::Range(-100.0f, 100.0f), 0.0f, Random::Range(-5.0f, 5.0f)});
        auto* c = g->AddComponent<SphereCollider>();
        c->radius = 0.4f;
    }
    Physics::SyncTransforms();
    std::vector<Vector3> centres;
    for (int i = 0; i < 256; ++i) centres.emplace_back(Random::Range(-100.0f, 100.0f), 0.0f, Random::Range(-5.0f, 5.0f));
    Collider* buffer[50];
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        found += Physics::OverlapSphereNonAlloc(centres[i++ & 255], 6.0f, buffer);
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere);

class Relay : public Component, public AnimationEventReceiver {
public:
    int events = 0;
    void OnAnimationEvent(const AnimationEvent&) override { ++events; }
};

// Goal: under 0.3 ms a frame for 1,000 troop animators (walking, standing, attacking).
void BM_Animators(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    Resources::SetRoot(HELLAS_SOURCE_RESOURCES);
    World w;
    auto controller = AnimatorController::Load("Animations/Controllers/TroopAnimatorController");
    if (!controller) {
        state.SkipWithError("no troop controller");
        return;
    }
    auto table = std::make_shared<AnimatorOverrideController>(controller);
    for (const std::string& slot : controller->slots)
        table->SetClip(slot, AnimationClip::Load("Animations/Clips/Troop/" + slot));
    static const char* kStates[] = {"WalkOrRun", "Idle", "Attack1", "WalkOrRun"};
    std::vector<Animator*> animators;
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = GameObject::Create("m");
        auto* a = g->AddComponent<Animator>();
        g->AddComponent<Relay>();
        a->SetController(table);
        a->SetFloat("MovingBlendWeight", 1.0f + static_cast<float>(i % 3));
        a->Play(kStates[i % 4], 0, static_cast<float>(i % 7) / 7.0f);
        animators.push_back(a);
    }
    AnimatorSystem& system = w.Module<AnimatorSystem>();
    w.time().deltaTime = kDt;
    int frame = 0;
    for (auto _ : state) {
        system.PostUpdate();
        // The troops' own per-frame asks: their state, and now and then a cross-fade.
        for (std::size_t k = 0; k < animators.size(); ++k) {
            Animator* a = animators[k];
            benchmark::DoNotOptimize(a->GetCurrentAnimatorStateInfo(0).normalizedTime);
            if ((frame + static_cast<int>(k)) % 120 == 0) a->CrossFadeInFixedTime(kStates[(frame + k) % 4], 0.14f, 0, 0.0f);
        }
        ++frame;
    }
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Animators)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
