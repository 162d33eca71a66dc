// Moving troops at battle size: the troops' own per-frame step (turning, scans, animation
// choice, ability countdown) apart from the crowd update, the crowd update of the same
// troops' agents, and a bare Detour crowd of the same agents on the same mesh for comparison.
// Troops are whole "SwordMan" templates walking across the field through each other while
// they scan for enemies; "allocs_per_frame" counts heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/CountingAlloc.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"

namespace {

using namespace engine;
constexpr float kDt = 1.0f / 60.0f;

struct Battle {
    World world;
    TroopPool* troops = nullptr;
    std::vector<Troop*> all;

    explicit Battle(int perSide) {
        Resources::SetRoot(HELLAS_SOURCE_RESOURCES);
        Random::InitState(7);
        auto* ground = GameObject::Create("Ground");
        ground->SetActive(false);
        ground->layer = 9;
        ground->isStatic = true;
        ground->transform().SetLocalPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {120, 1, 40};
        auto* surface = ground->AddComponent<NavMeshSurface>();
        surface->size = {120, 0, 40};
        surface->center = {0, 0.5f, 0};
        surface->cellSize = 0.5f;
        surface->maxAgents = 2 * perSide + 16;
        ground->SetActive(true);
        // A battle always holds its effects manager; muted, footsteps show nothing, and the
        // troops find it instead of searching the scene for it at every step.
        GameObject::Create("VisualFXManager")->AddComponent<VisualFXManager>()->SetIsMute(true);
        auto* pool = GameObject::Create("TroopPool");
        pool->SetActive(false);
        troops = pool->AddComponent<TroopPool>();
        troops->resourcesPath = "UnitsPrefabs";
        pool->SetActive(true);
        world.Step(kDt);
        const int rows = 16;
        for (int side = 1; side <= 2; ++side)
            for (int i = 0; i < perSide; ++i) {
                const float sign = side == 1 ? -1.0f : 1.0f;
                const Vector3 at{sign * (8.0f + 1.2f * static_cast<float>(i / rows)), 0,
                                 -16.0f + 2.0f * static_cast<float>(i % rows)};
                Troop* t = troops->Pool("SwordMan", at, Quaternion::identity, {}, [&](Troop* x) {
                    x->SetTeamIndex(static_cast<std::uint8_t>(side));
                    UnitBattleStats s;
                    s.hitPoint = 1e9f;
                    s.attackDamage = 10;
                    s.baseAttackTime = 1;
                    s.attackRange = 1.5f;
                    s.sightRange = 8;
                    s.movementSpeed = 3;
                    x->SetBattleBaseStats(s);
                    x->Init();
                });
                t->MoveToPosition({-sign * 55.0f, 0, at.z}, 0.5f);
                all.push_back(t);
            }
        for (int i = 0; i < 90; ++i) world.Step(kDt);  // paths planned, buffers grown
    }
    void StepTroops() { troops->StepInstances(); }
};

void BM_TroopStep(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    Battle b(perSide);
    b.troops->SetEnabled(false);  // stepped here, apart from the rest of the frame
    for (int i = 0; i < 30; ++i) {
        b.StepTroops();
        b.world.Step(kDt);
    }
    double troopSeconds = 0;
    std::uint64_t troopAllocs = 0;
    std::vector<double> frameSeconds;
    frameSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
    const std::uint64_t before = bench::Allocations();
    for (auto _ : state) {
        const std::uint64_t a0 = bench::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        b.StepTroops();
        const auto t1 = std::chrono::steady_clock::now();
        troopAllocs += bench::Allocations() - a0;
        b.world.Step(kDt);
        const double s = std::chrono::duration<double>(t1 - t0).count();
        troopSeconds += s;
        frameSeconds.push_back(s);
        state.SetIterationTime(s);
    }
    // Counted before the counters below are made: they allocate.
    const std::uint64_t frameAllocs = bench::Allocations() - before;
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double troops = static_cast<double>(2 * perSide);
    // The median frame: on a shared machine a few frames take a stray pause that the mean keeps.
    std::sort(frameSeconds.begin(), frameSeconds.end());
    const double median = frameSeconds.empty() ? 0.0 : frameSeconds[frameSeconds.size() / 2];
    state.counters["us_per_troop"] = median * 1e6 / troops;
    state.counters["mean_us_per_troop"] = troopSeconds / frames * 1e6 / troops;
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocs) / frames;
    state.counters["troop_allocs_per_frame"] = static_cast<double>(troopAllocs) / frames;
}
BENCHMARK(BM_TroopStep)->Arg(50)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_CrowdUpdate(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    Battle b(perSide);
    auto& nav = b.world.Module<NavMeshWorld>();
    for (auto _ : state) {
        state.PauseTiming();
        b.StepTroops();
        Physics::SyncTransforms();
        state.ResumeTiming();
        nav.StepCrowd(kDt);
    }
    state.counters["agents"] = static_cast<double>(nav.crowd()->getAgentCount());
}
BENCHMARK(BM_CrowdUpdate)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same agents (positions, targets and parameters) in a crowd of Detour's own.
void BM_BareDetourCrowd(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    Battle b(perSide);
    auto& nav = b.world.Module<NavMeshWorld>();
    dtCrowd* engineCrowd = nav.crowd();
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(2 * perSide + 16, 2.0f, nav.mesh());
    for (int i = 0; i < 4; ++i) crowd->setObstacleAvoidanceParams(i, engineCrowd->getObstacleAvoidanceParams(i));
    const float ext[3] = {2, 4, 2};
    dtQueryFilter filter;
    for (Troop* t : b.all) {
        const dtCrowdAgent* source = nullptr;
        for (int i = 0; i < engineCrowd->getAgentCount() && !source; ++i) {
            const dtCrowdAgent* ag = engineCrowd->getAgent(i);
            if (ag->active && std::abs(ag->npos[0] - t->Position().x) < 0.05f && std::abs(ag->npos[2] - t->Position().z) < 0.05f)
                source = ag;
        }
        dtCrowdAgentParams params = source ? source->params : engineCrowd->getAgent(0)->params;
        params.userData = nullptr;
        const float pos[3] = {t->Position().x, 0, t->Position().z};
        const int idx = crowd->addAgent(pos, &params);
        const float target[3] = {t->MoveDestination.x, 0, t->MoveDestination.z};
        dtPolyRef ref = 0;
        float nearest[3];
        nav.query()->findNearestPoly(target, ext, &filter, &ref, nearest);
        if (idx >= 0 && ref) crowd->requestMoveTarget(idx, ref, nearest);
    }
    for (int i = 0; i < 90; ++i) crowd->update(kDt, nullptr);
    for (auto _ : state) crowd->update(kDt, nullptr);
    state.counters["agents"] = static_cast<double>(crowd->getAgentCount());
}
BENCHMARK(BM_BareDetourCrowd)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
