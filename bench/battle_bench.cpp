// The whole battle, headless: both castles, dead deer and N troops a side spawned through the
// unit manager and ordered to attack, stepped at a fixed 1/60 s from a seeded random source.
// The units' own step (the three unit pools: troops, castles, deer, with their behaviours) is
// timed apart from the rest of the frame, and the crowd update apart again.
//   (a) BM_BattleMarch/N: N a side marching from their gates and fighting;
//   (b) BM_BattleMelee/N: both armies packed face to face, follower limits saturated;
//   (c) BM_BattleHunters: 40 hunters and 6 deer cycling food;
//   (d) BM_BattlePaused/N: (a) with the unit pools paused.
// Counters: mean and p99 of the units' step (ms), the whole frame (units and the world's step:
// crowd, physics, routines; ms), the crowd (ms), sphere queries and colliders visited a frame,
// heap allocations a frame in the steady second half of the run (and while the effect pools
// still grow, in the first); BM_BattleGrowth fits the exponent of the units' step against N
// from 25 to 400 a side, BM_FrameGrowth that of the whole frame from 25 to 800.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "bench/CountingAlloc.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/Log.h"
#include "harness/BattleScenario.h"

namespace {

using namespace engine;
using hellas::sim::BattleScenario;
using hellas::sim::BattleScenarioOptions;
constexpr float kDt = BattleScenario::kDt;

struct Figures {
    double meanMs = 0, p99Ms = 0, frameMs = 0, crowdMs = 0, queries = 0, visited = 0, allocs = 0, growthAllocs = 0, frames = 0;
};

// Builds the battle, warms it up, then steps `frames` frames (or until a castle falls).
Figures Run(const BattleScenarioOptions& o, int frames, bool paused = false) {
    Figures f;
    World world;
    Resources::SetRoot(HELLAS_SOURCE_RESOURCES);
    Log::SetMode(false);  // as a player's build runs
    BattleScenario b(o);
    world.Step(kDt);
    b.Populate();
    b.units->SetPause(paused);
    ::TroopPool* troops = b.units->TroopPool();
    ::CastlePool* castles = b.units->CastlePool();
    ::DeadDeerPool* deer = b.units->DeadDeerPool();
    troops->SetEnabled(false);  // stepped here, apart from the rest of the frame
    castles->SetEnabled(false);
    deer->SetEnabled(false);
    auto stepUnits = [&] {
        troops->StepInstances();
        castles->StepInstances();
        deer->StepInstances();
    };
    for (int i = 0; i < 120; ++i) {  // paths planned, buffers grown
        stepUnits();
        world.Step(kDt);
    }
    std::vector<double> unitMs;
    unitMs.reserve(static_cast<std::size_t>(frames));
    double frameSum = 0;
    auto& nav = world.Module<NavMeshWorld>();
    auto& physics = world.Module<PhysicsWorld>();
    const PhysicsStats q0 = physics.Stats();
    const double crowd0 = nav.CrowdSeconds();
    const std::uint64_t a0 = bench::Allocations();
    int n = 0;
    // The first half of the measured frames still grows the effect pools as the armies meet and
    // the fight escalates; the second half is the steady state the allocation goal is about.
    std::uint64_t aHalf = a0;
    for (; n < frames && !b.Finished(); ++n) {
        if (n == frames / 2) {
            aHalf = bench::Allocations();
            if (const char* trace = std::getenv("HELLAS_TRACE_ALLOCATIONS")) bench::gTraceAllocations = std::atoi(trace);
        }
        const auto t0 = std::chrono::steady_clock::now();
        stepUnits();
        const auto t1 = std::chrono::steady_clock::now();
        world.Step(kDt);
        const auto t2 = std::chrono::steady_clock::now();
        unitMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        frameSum += std::chrono::duration<double, std::milli>(t2 - t0).count();
    }
    bench::gTraceAllocations = 0;
    const double frameCount = std::max(1, n);
    const PhysicsStats q1 = physics.Stats();
    f.queries = static_cast<double>(q1.sphereQueries - q0.sphereQueries) / frameCount;
    f.visited = static_cast<double>(q1.collidersVisited - q0.collidersVisited) / frameCount;
    const double secondHalf = std::max(1, n - frames / 2);
    f.growthAllocs = static_cast<double>(aHalf - a0) / std::max(1, std::min(n, frames / 2));
    f.allocs = n > frames / 2 ? static_cast<double>(bench::Allocations() - aHalf) / secondHalf : f.growthAllocs;
    f.crowdMs = (nav.CrowdSeconds() - crowd0) * 1000.0 / frameCount;
    f.frames = n;
    f.frameMs = frameSum / frameCount;
    if (!unitMs.empty()) {
        double sum = 0;
        for (double v : unitMs) sum += v;
        f.meanMs = sum / static_cast<double>(unitMs.size());
        std::sort(unitMs.begin(), unitMs.end());
        f.p99Ms = unitMs[std::min(unitMs.size() - 1, unitMs.size() * 99 / 100)];
    }
    return f;
}

void Report(benchmark::State& state, const Figures& f) {
    state.counters["units_ms"] = f.meanMs;
    state.counters["units_p99_ms"] = f.p99Ms;
    state.counters["frame_ms"] = f.frameMs;
    state.counters["crowd_ms"] = f.crowdMs;
    state.counters["queries_per_frame"] = f.queries;
    state.counters["visited_per_frame"] = f.visited;
    state.counters["allocs_per_frame"] = f.allocs;
    state.counters["growth_allocs_per_frame"] = f.growthAllocs;
    state.counters["frames"] = f.frames;
}

void BM_BattleMarch(benchmark::State& state) {
    BattleScenarioOptions o;
    o.perSide = static_cast<int>(state.range(0));
    Figures f;
    for (auto _ : state) f = Run(o, 1200);
    Report(state, f);
}
BENCHMARK(BM_BattleMarch)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BattleMelee(benchmark::State& state) {
    BattleScenarioOptions o;
    o.perSide = static_cast<int>(state.range(0));
    o.dense = true;
    o.kinds = {AllTroopName::SwordMan, AllTroopName::Hoplite};
    Figures f;
    for (auto _ : state) f = Run(o, 600);
    Report(state, f);
}
BENCHMARK(BM_BattleMelee)->Arg(50)->Arg(200)->Arg(400)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BattleHunters(benchmark::State& state) {
    BattleScenarioOptions o;
    o.perSide = 20;
    o.kinds = {AllTroopName::Hunter};
    o.order = ArmyState::Defense;
    Figures f;
    for (auto _ : state) f = Run(o, 1200);
    Report(state, f);
}
BENCHMARK(BM_BattleHunters)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BattlePaused(benchmark::State& state) {
    BattleScenarioOptions o;
    o.perSide = static_cast<int>(state.range(0));
    Figures f;
    for (auto _ : state) f = Run(o, 300, true);
    Report(state, f);
}
BENCHMARK(BM_BattlePaused)->Arg(100)->Arg(400)->Iterations(1)->Unit(benchmark::kSecond);

// Least-squares slope of log(cost) against log(N), the cost read from each size's figures.
template <class Cost>
double GrowthExponent(std::initializer_list<int> sizes, Cost cost) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int n : sizes) {
        BattleScenarioOptions o;
        o.perSide = n;
        const Figures f = Run(o, 300);
        const double x = std::log(n), y = std::log(std::max(1e-6, cost(f)));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double k = static_cast<double>(sizes.size());
    return (k * sxy - sx * sy) / (k * sxx - sx * sx);
}

void BM_BattleGrowth(benchmark::State& state) {
    double exponent = 0;
    for (auto _ : state) exponent = GrowthExponent({25, 50, 100, 200, 400}, [](const Figures& f) { return f.meanMs; });
    state.counters["growth_exponent"] = exponent;
}
BENCHMARK(BM_BattleGrowth)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FrameGrowth(benchmark::State& state) {
    double exponent = 0;
    for (auto _ : state)
        exponent = GrowthExponent({25, 50, 100, 200, 400, 800}, [](const Figures& f) { return f.frameMs; });
    state.counters["growth_exponent"] = exponent;
}
BENCHMARK(BM_FrameGrowth)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
