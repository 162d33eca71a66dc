// A scene manager read where its scene holds none: the battle reads the menu's managers (and the
// menu the battle's) every frame, so a failed read must not walk the scene.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frame/UnloadableSingleton.h"

namespace {

class AbsentManager : public UnloadableSingleton<AbsentManager> {
    HELLAS_COMPONENT(AbsentManager)
};

class Filler : public engine::Component {
    HELLAS_COMPONENT(Filler)
};

}  // namespace

HELLAS_REGISTER_COMPONENT(AbsentManager, engine::Component)
HELLAS_REGISTER_COMPONENT(Filler, engine::Component)

namespace {

// About the battle scene at 400 a side: 32,000 objects, a component each. One inactive manager
// (a pooled template's, say) lives too and must not be bound.
void Crowd(engine::World&, int objects) {
    for (int i = 0; i < objects; ++i) engine::GameObject::Create("Filler")->AddComponent<Filler>();
    engine::GameObject* asleep = engine::GameObject::Create("Asleep");
    asleep->SetActive(false);
    asleep->AddComponent<AbsentManager>();
}

// Goal: under 100 ns a read at 32,000 objects, and no growth with the scene.
void BM_FailedSingletonRead(benchmark::State& state) {
    engine::World world;
    Crowd(world, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(AbsentManager::Instance());
}
BENCHMARK(BM_FailedSingletonRead)->Arg(1000)->Arg(32000);

// What each failed read cost when it searched the scene: the figure the goal is set against.
void BM_FailedSceneSearch(benchmark::State& state) {
    engine::World world;
    Crowd(world, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world.FindObjectOfType<AbsentManager>());
}
BENCHMARK(BM_FailedSceneSearch)->Arg(1000)->Arg(32000);

}  // namespace

BENCHMARK_MAIN();
