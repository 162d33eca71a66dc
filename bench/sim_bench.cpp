// Simulation costs side by side: our navigation agents against a bare Detour crowd of the same
// agents, sphere overlaps among a battlefield of colliders, and the animator step.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "harness/ControllerCrowd.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kAgents = 500;
// Both crowds run the same frames of the same march, through the files meeting in the middle.
constexpr int kFrames = 900;

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The console prints counters with SI prefixes ("1.80k"): the frame cost goes into the label as
// a plain number of microseconds instead.
void ReportFramePlain(benchmark::State& state, double totalMicros) {
    char text[64];
    std::snprintf(text, sizeof text, "us_per_frame=%.1f",
                  state.iterations() > 0 ? totalMicros / static_cast<double>(state.iterations()) : 0.0);
    state.SetLabel(text);
}

// The lane: 240 long, 12 deep, two files of units marching at each other.
void BuildLane() {
    auto* ground = GameObject::Create("Ground");
    ground->isStatic = true;
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->size = {240, 0, 12};
    surface->agentRadius = 0.4f;
    surface->cellSize = 0.3f;
    surface->maxAgents = kAgents;  // reserve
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
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        StepUnits(units, 3.0f);
        nav.StepCrowd(kDt);
    }
    ReportFramePlain(state, MicrosSince(start));
    state.counters["crowd_capacity"] = nav.crowd()->getAgentCount();
}
BENCHMARK(BM_NavOurAgents)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The same agents straight on a Detour crowd of the same mesh, moved by the same rule.
void BM_NavRawCrowd(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    World w;
    BuildLane();
    NavMeshWorld& nav = w.Module<NavMeshWorld>();
    nav.Rebuild();
    // The room our crowd reserves for the lane (its capacity sizes its grid).
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kAgents, 2.0f, nav.mesh());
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
    const Clock::time_point start = Clock::now();
    for (auto _ : state) frame();
    ReportFramePlain(state, MicrosSince(start));
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_NavRawCrowd)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// Goal: under 1.5 us a query, 1,000 colliders on the lane, radius 6, nearest 50 kept.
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

// A melee: `count` troops packed into a 40 by 10 zone, spheres and upright capsules.
std::vector<GameObject*> BuildMelee(int count) {
    Random::InitState(5);
    std::vector<GameObject*> troops;
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("t");
        g->layer = 15;
        g->transform().SetPosition({Random::Range(-20.0f, 20.0f), 0.0f, Random::Range(-5.0f, 5.0f)});
        if (i % 2) {
            g->AddComponent<SphereCollider>()->radius = 0.4f;
        } else {
            auto* c = g->AddComponent<CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 1.8f;
            c->center = {0, 0.9f, 0};
        }
        troops.push_back(g);
    }
    return troops;
}

// Goal: under 4 us a query among 800 packed troops, radius 6, nearest 50 kept.
void BM_OverlapSpherePacked(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    World w;
    BuildMelee(800);
    Physics::SyncTransforms();
    std::vector<Vector3> centres;
    for (int i = 0; i < 256; ++i) centres.emplace_back(Random::Range(-20.0f, 20.0f), 0.0f, Random::Range(-5.0f, 5.0f));
    Collider* buffer[50];
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        found += Physics::OverlapSphereNonAlloc(centres[i++ & 255], 6.0f, buffer);
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSpherePacked);

// The grid's share of a frame in the melee: a quarter of the 800 troops step forward, the rest
// stand, then the colliders are synced.
void BM_SyncPacked(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    World w;
    std::vector<GameObject*> troops = BuildMelee(800);
    Physics::SyncTransforms();
    int frame = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        for (std::size_t k = static_cast<std::size_t>(frame & 3); k < troops.size(); k += 4) {
            Transform& t = troops[k]->transform();
            Vector3 p = t.position();
            p.x += (k & 4) ? 0.05f : -0.05f;
            if (p.x > 20.0f) p.x -= 40.0f;
            if (p.x < -20.0f) p.x += 40.0f;
            t.SetPosition(p);
        }
        Physics::SyncTransforms();
        ++frame;
    }
    ReportFramePlain(state, MicrosSince(start));
}
BENCHMARK(BM_SyncPacked)->Unit(benchmark::kMicrosecond);

// Goal: 800 controllers moving under 0.3 ms a frame, growing linearly with their number: troops
// packed in the melee zone walk about among a few static rocks and two walls.
void BM_Controllers(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    World w;
    hellas::test::ControllerCrowd crowd(static_cast<int>(state.range(0)), false);
    w.time().deltaTime = kDt;
    int f = 0;
    for (; f < 10; ++f) crowd.Frame(f);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) crowd.Frame(f++);
    ReportFramePlain(state, MicrosSince(start));
}
BENCHMARK(BM_Controllers)->Unit(benchmark::kMicrosecond)->Arg(400)->Arg(800)->Arg(1600);

// A field 160 by 40 strewn with rocks, for planning that takes more than a glance.
void BuildField(int agents) {
    auto* ground = GameObject::Create("Ground");
    ground->isStatic = true;
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->size = {160, 0, 40};
    surface->agentRadius = 0.4f;
    surface->cellSize = 0.3f;
    surface->maxAgents = agents;  // reserve
    Random::InitState(11);
    for (int i = 0; i < 60; ++i) {
        GameObject* g = GameObject::Create("rock");
        g->isStatic = true;
        g->transform().SetPosition({Random::Range(-24.0f, 24.0f), 1.0f, Random::Range(-18.0f, 18.0f)});
        g->transform().SetEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
        g->AddComponent<BoxCollider>()->size = {Random::Range(1.0f, 4.0f), 2.0f, Random::Range(1.0f, 4.0f)};
    }
}

// Goals: the frame in which 800 units are all given a destination, and every frame after it,
// pays under 1 ms for the planning; no agent waits more than 10 frames for its path; adding the
// agents never re-plans the crowd. Two armies of 400 across the rocks from each other.
void BM_NavDestinationBurst(benchmark::State& state) {
    Debug::SetMinimumLevel(LogLevel::Error);
    constexpr int kBurst = 800;
    constexpr int kWatch = 90;
    // Over the runs: the largest wait, and the median of each run's figures (a loaded machine
    // puts a stray spike into some frame of any run).
    double worstJoin = 0.0, planned = 0.0, capacity = 0.0;
    std::vector<double> burst, worst, steady;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    for (auto _ : state) {
        World w;
        BuildField(kBurst);
        NavMeshWorld& nav = w.Module<NavMeshWorld>();
        nav.Rebuild();
        std::vector<Unit> units;
        for (int i = 0; i < kBurst; ++i) {
            const Clock::time_point joinStart = Clock::now();
            GameObject* g = GameObject::Create("u");
            const float x = (i % 2 ? 36.0f : -36.0f) + (i % 2 ? 1.0f : -1.0f) * static_cast<float>(i / 80) * 1.2f;
            g->transform().SetPosition({x, 0.0f, -18.0f + static_cast<float>((i / 2) % 40) * 0.9f});
            auto* a = g->AddComponent<NavMeshAgent>();
            a->radius = 0.4f;
            a->height = 1.8f;
            a->speed = 3.0f;
            a->updatePosition = false;
            a->updateRotation = false;
            worstJoin = std::max(worstJoin, MicrosSince(joinStart) * 1e-3);
            units.push_back({g, a});
        }
        w.time().deltaTime = kDt;
        for (int i = 0; i < 5; ++i) {
            StepUnits(units, 3.0f);
            nav.StepCrowd(kDt);
        }
        std::vector<double> frames;
        std::vector<int> ready(units.size(), -1);
        const Clock::time_point burstStart = Clock::now();
        for (std::size_t k = 0; k < units.size(); ++k) {
            const Vector3 p = units[k].object->transform().position();
            units[k].agent->SetDestination({-p.x, 0.0f, -p.z});
        }
        nav.StepCrowd(kDt);
        frames.push_back(MicrosSince(burstStart));
        state.SetIterationTime(frames.back() * 1e-6);
        burst.push_back(frames.back());
        for (int f = 1; f <= kWatch; ++f) {
            for (std::size_t k = 0; k < units.size(); ++k)
                if (ready[k] < 0 && units[k].agent->hasPath()) ready[k] = f;
            const Clock::time_point frameStart = Clock::now();
            StepUnits(units, 3.0f);
            nav.StepCrowd(kDt);
            frames.push_back(MicrosSince(frameStart));
        }
        int last = 0;
        for (int r : ready) last = r < 0 ? kWatch + 1 : std::max(last, r);
        planned = std::max(planned, static_cast<double>(last));
        worst.push_back(*std::max_element(frames.begin(), frames.end()));
        steady.push_back(median(std::vector<double>(frames.end() - 30, frames.end())));
        capacity = nav.crowd()->getAgentCount();
    }
    state.counters["worst_join_ms"] = worstJoin;
    state.counters["burst_frame_ms"] = median(burst) * 1e-3;
    state.counters["worst_frame_ms"] = median(worst) * 1e-3;
    state.counters["steady_frame_ms"] = median(steady) * 1e-3;
    state.counters["frames_to_plan"] = planned;
    state.counters["crowd_capacity"] = capacity;
}
BENCHMARK(BM_NavDestinationBurst)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5);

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
    const Clock::time_point start = Clock::now();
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
    ReportFramePlain(state, MicrosSince(start));
}
BENCHMARK(BM_Animators)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
