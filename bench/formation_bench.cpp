// The formation refresh that runs on every troop registration and every switch to Defense: the
// grid's placement of N warriors, and the team manager's whole refresh. Each benchmark reports
// heap allocations per iteration ("allocs"); the goal once warm is none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/CountingAlloc.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/resources/Resources.h"
#include "game/frame/Log.h"
#include "game/units/RectangleFormationGrid.h"
#include "game/units/TeamManager.h"
#include "game/units/TroopPool.h"
#include "game/units/TroopWarrior.h"

namespace {

using namespace engine;

// Builds one team with count registered warriors, all outside the timed loops. Members are
// destroyed in reverse order, so the handles in warriors are released while world, declared first,
// still exists.
struct Formation {
    World world;
    TroopPool* troops = nullptr;
    TeamManager* team = nullptr;
    std::vector<PooledHandle<TroopWarrior>> warriors;

    explicit Formation(int count) {
        Log::isShowLog = false;
        Resources::SetRoot(HELLAS_SOURCE_RESOURCES);
        // A fixed seed gives every run the same scattered start positions, so runs of the same
        // size stay comparable.
        Random::InitState(7);
        auto* pool = GameObject::Create("TroopPool");
        // The pool stays inactive until its template child and its TroopPool component are both in
        // place.
        pool->SetActive(false);
        auto* t = GameObject::Create("BareWarrior", pool);
        // The template has its own inactive flag, so activating the pool below does not set it
        // running as a unit.
        t->SetActive(false);
        t->AddComponent<CharacterController>()->center = {0, 1, 0};
        t->AddComponent<TroopWarrior>();
        troops = pool->AddComponent<TroopPool>();
        pool->SetActive(true);

        auto* anchor = GameObject::Create("PlayerTeamManager");
        anchor->transform().SetPositionAndRotation({-30, 0, 0}, Quaternion::LookRotation(Vector3::right));
        team = anchor->AddComponent<TeamManager>();
        team->TeamIndex = 1;
        team->InitializeCastle("", 0, -1, {});

        UnitBattleStats s;
        s.hitPoint = 100;
        s.attackDamage = 10;
        s.baseAttackTime = 1;
        for (int i = 0; i < count; ++i) {
            // The cast holds because the BareWarrior template carries a TroopWarrior. Positions
            // scatter around the anchor: a random value of 0.5 in both draws gives x = -40 + 10 =
            // -30 and z = 5 - 5 = 0, the anchor's own spot.
            auto* w = static_cast<TroopWarrior*>(troops->Pool(
                "BareWarrior", {-40.0f + Random::value() * 20.0f, 0, Random::value() * 10.0f - 5.0f},
                Quaternion::identity, {}, [&](Troop* u) {
                    u->SetTeamIndex(1);
                    u->SetTalentsLevel({});
                    u->SetBattleBaseStats(s);
                }));
            // Orders cycle through 0, 1 and 2, so the grid gets mixed ranks: 20 warriors split 7,
            // 7 and 6.
            w->SetSortingOrder(static_cast<std::uint8_t>(i % 3));
            team->RegisterTroop(w);
            warriors.emplace_back(w);
        }
    }
};

void BM_GridPlacement(benchmark::State& state) {
    Formation f(static_cast<int>(state.range(0)));
    IFormationGrid* grid = f.team->FormationGrid();
    grid->CalculateWarriorsDefPos(f.warriors);  // warm
    // Read after the warm call, so first-use buffer growth stays out of the count.
    const std::uint64_t before = bench::Allocations();
    for (auto _ : state) grid->CalculateWarriorsDefPos(f.warriors);
    // kAvgIterations divides the total by the iterations: 50 allocations over 100 iterations
    // report 0.5.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GridPlacement)->Arg(20)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_ArmyOrderToDefense(benchmark::State& state) {
    Formation f(static_cast<int>(state.range(0)));
    // Leaves the team in Defense already, so each timed call repeats the same order rather than
    // switching from another state.
    f.team->SetArmyState(ArmyState::Defense, true);  // warm
    const std::uint64_t before = bench::Allocations();
    for (auto _ : state) f.team->SetArmyState(ArmyState::Defense, true);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArmyOrderToDefense)->Arg(20)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
