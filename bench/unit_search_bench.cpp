// The unit searches at battle size: N bare troops (half per side) spread over the field, each
// working on an enemy so that some targets are at their follower limits. Measured: the quick
// sphere search an area hit makes, and the pool search of an attacker looking for a target
// (limit 1, both of its orders) and for every target. "allocs_per_search" counts heap
// allocations of a warm search (the goal is none); the fitted growth is reported per family.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/CountingAlloc.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitSearches.h"

namespace {

using namespace engine;
constexpr float kDt = 1.0f / 60.0f;

struct Field {
    World world;
    std::vector<Troop*> all;

    explicit Field(int units) {
        Resources::SetRoot(HELLAS_SOURCE_RESOURCES);
        Random::InitState(11);
        auto* pool = GameObject::Create("TroopPool");
        pool->SetActive(false);
        auto* t = GameObject::Create("BareUnit", pool);
        t->SetActive(false);
        auto* capsule = t->AddComponent<CharacterController>();
        capsule->radius = 0.4f;
        capsule->height = 2.0f;
        capsule->center = {0, 1, 0};
        t->AddComponent<Troop>();
        auto* troops = pool->AddComponent<TroopPool>();
        pool->SetActive(true);
        for (int i = 0; i < units; ++i) {
            const auto side = static_cast<std::uint8_t>(1 + i % 2);
            const Vector3 at{Random::Range(-55.0f, 55.0f), 0, Random::Range(-14.0f, 14.0f)};
            all.push_back(troops->Pool("BareUnit", at, Quaternion::identity, {}, [&](Troop* x) {
                x->SetTeamIndex(side);
                UnitBattleStats s;
                s.hitPoint = static_cast<float>(Random::Range(1, 20)) * 50.0f;
                s.attackRange = 1.5f;
                s.sightRange = 8;
                x->SetBattleBaseStats(s);
                x->Init();
            }));
            if (i % 3 == 0) all.back()->projectileFX = "LinearArrow";
        }
        // Each works on an enemy among the first few dozen, so those fill their follower slots.
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::size_t j = static_cast<std::size_t>(Random::Range(0, 40)) * 2 + (i % 2 == 0 ? 1 : 0);
            if (j < all.size()) all[i]->SetOnWorkingTarget(all[j]);
        }
        troops->SetEnabled(false);  // the troops stand still: only the searches are measured
        world.Step(kDt);
        Physics::SyncTransforms();
    }
};

template <class Search>
void Run(benchmark::State& state, Search search) {
    const int units = static_cast<int>(state.range(0));
    Field f(units);
    std::vector<Troop*> out;
    out.reserve(static_cast<std::size_t>(units));
    std::size_t k = 0, found = 0;
    for (int i = 0; i < 64; ++i) search(f.all[static_cast<std::size_t>(i) % f.all.size()], out);  // warm
    const std::uint64_t before = bench::Allocations();
    for (auto _ : state) {
        search(f.all[k], out);
        found += out.size();
        benchmark::DoNotOptimize(out.data());
        k = (k + 1) % f.all.size();
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_search"] = static_cast<double>(bench::Allocations() - before) / n;
    state.counters["found"] = static_cast<double>(found) / n;
    state.SetComplexityN(units);
}

void BM_QuickSearch(benchmark::State& state) {
    Run(state, [](Troop* finder, std::vector<Troop*>& out) {
        UnitSearches::FindTroopsQuick(finder, finder->Position(), 3.0f, FindTeamFilt::Enemy, 0, 0.0f, out);
    });
}

void BM_FindTroopsAllLeastFollower(benchmark::State& state) {
    Run(state, [](Troop* finder, std::vector<Troop*>& out) {
        UnitSearches::FindTroopsAll(finder, finder->Position(), FindTeamFilt::Enemy, FindSorting::LeastFollower, 1,
                                    out);
    });
}

void BM_FindTroopsAllClosest(benchmark::State& state) {
    Run(state, [](Troop* finder, std::vector<Troop*>& out) {
        UnitSearches::FindTroopsAll(finder, finder->Position(), FindTeamFilt::Enemy, FindSorting::Closest, 1, out);
    });
}

void BM_FindTroopsAllEverySorted(benchmark::State& state) {
    Run(state, [](Troop* finder, std::vector<Troop*>& out) {
        UnitSearches::FindTroopsAll(finder, finder->Position(), FindTeamFilt::Enemy, FindSorting::LeastHP, 0, out);
    });
}

BENCHMARK(BM_QuickSearch)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_FindTroopsAllLeastFollower)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_FindTroopsAllClosest)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_FindTroopsAllEverySorted)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
