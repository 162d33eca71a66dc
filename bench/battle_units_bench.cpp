// The battle's per-frame unit work: the runtime buff pass, the damage path and the stepping of
// health bars and floating texts. Each benchmark also reports heap allocations per iteration
// ("allocs"), counted by this program's own operator new.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/CountingAlloc.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/resources/Resources.h"
#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/HUDHealthBarBehaviour.h"
#include "game/abilities/HUDHealthBarPool.h"
#include "game/abilities/HUDTextBehaviour.h"
#include "game/abilities/HUDTextPool.h"
#include "game/frame/Log.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"


namespace {

using namespace engine;

struct Battle {
    World world;
    TroopPool* troops = nullptr;
    BattleHUDManager* hud = nullptr;

    explicit Battle(bool withHud) {
        Log::isShowLog = false;  // as a player's run: the game log is off unless switched on
        Resources::SetRoot(HELLAS_SOURCE_RESOURCES);
        Random::InitState(7);
        auto* pool = GameObject::Create("TroopPool");
        pool->SetActive(false);
        auto* t = GameObject::Create("BareUnit", pool);
        t->SetActive(false);
        auto* capsule = t->AddComponent<CharacterController>();
        capsule->center = {0, 1, 0};
        t->AddComponent<Troop>();
        troops = pool->AddComponent<TroopPool>();
        pool->SetActive(true);
        if (withHud) {
            auto* h = GameObject::Create("BattleHUDManager");
            h->SetActive(false);
            hud = h->AddComponent<BattleHUDManager>();
            h->AddComponent<HUDHealthBarPool>()->resourcesPath = "HUD";
            h->AddComponent<HUDTextPool>()->resourcesPath = "HUD";
            h->SetActive(true);
        }
    }
    Troop* Spawn(float hp, std::uint8_t team, float x) {
        UnitBattleStats s;
        s.hitPoint = hp;
        s.attackDamage = 10;
        s.damageBlock = 1;
        s.baseAttackTime = 1;
        return troops->Pool("BareUnit", {x, 0, 0}, Quaternion::identity, {}, [&](Troop* u) {
            u->SetTeamIndex(team);
            u->SetTalentsLevel({});
            u->SetBattleBaseStats(s);
        });
    }
};

void BM_RuntimeBuffPass(benchmark::State& state) {
    Battle b(false);
    std::vector<Troop*> units;
    for (int i = 0; i < 1000; ++i) {
        Troop* u = b.Spawn(1e9f, 1 + i % 2, static_cast<float>(i % 100));
        u->TakeSpellBuff(TroopSpellBuff::ChangeSpeed, 20, false, 1e9f);
        u->TakeSpellBuff(TroopSpellBuff::ChangeDamage, 10, true, 1e9f);
        u->TakeSpellBuff(TroopSpellBuff::LeakBloodPS, 1, false, 1e9f);
        u->TakeSpellBuff(TroopSpellBuff::BlockDmgPercent, 30, false, 1e9f);
        units.push_back(u);
    }
    // The unit's own step (the buff pass), not the whole troop frame with its walking and
    // animation, which the troop step benchmark measures.
    for (Troop* u : units) u->Unit::DoUpdate(1.0f / 60);  // warm
    const std::uint64_t before = bench::Allocations();
    for (auto _ : state)
        for (Troop* u : units) u->Unit::DoUpdate(1.0f / 60);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RuntimeBuffPass)->Unit(benchmark::kMicrosecond);

// One hit: the formula and the totals; with the HUD, also the bar renewal and the floating number.
void BM_DamagePath(benchmark::State& state) {
    const bool withHud = state.range(0) != 0;
    Battle b(withHud);
    Troop* attacker = b.Spawn(1e9f, 2, 3);
    Troop* victim = b.Spawn(1e12f, 1, 0);
    for (int i = 0; i < 64; ++i) victim->TakeDamage(attacker, 20, 0);  // warm the pools
    b.world.Step(1.0f / 60);
    const std::uint64_t before = bench::Allocations();
    int hits = 0;
    for (auto _ : state) {
        victim->TakeDamage(attacker, 20, 0);
        if (++hits % 32 == 0) {  // texts come back to their pool as they would in a battle
            state.PauseTiming();
            b.world.Step(1.1f);
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DamagePath)->Arg(0)->Arg(1);

void BM_HudStep(benchmark::State& state) {
    Battle b(true);
    std::vector<HUDHealthBarBehaviour*> bars;
    std::vector<HUDTextBehaviour*> texts;
    for (int i = 0; i < 500; ++i) {
        Troop* u = b.Spawn(100, 1 + i % 2, static_cast<float>(i % 50));
        b.hud->PoolHealthBar(u);
        bars.push_back(u->StickedHealthBar());
    }
    const std::string* names[] = {&BattleHUDManager::TextNormalDamage, &BattleHUDManager::TextCriticalDamage};
    for (int i = 0; i < 200; ++i) b.hud->SpawnTextNumber(*names[i % 2], {static_cast<float>(i % 40), 2, 0}, i);
    b.hud->TextPool()->ForEachAllActive([&](HUDTextBehaviour* t) { texts.push_back(t); });
    const std::uint64_t before = bench::Allocations();
    // A tiny step keeps every bar and text alive for the whole run at the same per-step cost.
    for (auto _ : state) {
        for (HUDHealthBarBehaviour* bar : bars) bar->DoUpdate(1e-6f);
        for (HUDTextBehaviour* t : texts) t->DoUpdate(1e-6f);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["bars"] = static_cast<double>(bars.size());
    state.counters["texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_HudStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
