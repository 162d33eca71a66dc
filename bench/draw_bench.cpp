// Drawing a real battle with the software renderer, as a window without a graphics card does:
// the battle of tests/harness/BattleScenario.h (castles, deer, N troops a side of the player's
// kinds with their shape models) on the meadow's environment scene, marched until the armies
// meet, so effects, health bars, floating texts and dust are on screen. One iteration is one
// frame: the world's step runs outside the timing, then the world and the UI are drawn.
//   BM_DrawBattle/N/W/D: N a side at W x (W * 9 / 16) pixels, the model parts filled by the
//   device's own polygon fill (D = 1) or as SDL's triangles (D = 0), side by side.
// Counters: ms_per_frame (processor time of the drawing), drawn (renderers drawn a frame),
// draws (device calls a frame), allocs_per_frame (heap allocations of the drawing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "bench/CountingAlloc.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/ui/UIRenderPass.h"
#include "game/frame/Log.h"
#include "harness/BattleScenario.h"

namespace {

using namespace engine;
using hellas::sim::BattleScenario;
using hellas::sim::BattleScenarioOptions;

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_DrawBattle(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = width * 9 / 16;
    auto device = SdlRenderDevice::CreateOffscreen(width, height);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    device->directPolygons = state.range(2) != 0;
    {
        World world;
        Resources::SetRoot(HELLAS_SOURCE_RESOURCES);
        Log::SetMode(false);
        BattleScenarioOptions o;
        o.perSide = perSide;
        o.kinds = {AllTroopName::SwordMan, AllTroopName::Bowman, AllTroopName::Hoplite, AllTroopName::Hunter,
                   AllTroopName::Priest};
        BattleScenario battle(o);
        SceneManager::LoadSceneNow("Level_00", LoadSceneMode::Additive);
        world.Step(BattleScenario::kDt);
        battle.Populate();
        // headless until the fronts meet in the middle and the fight is on
        for (int i = 0; i < 900 && !battle.Finished(); ++i) world.Step(BattleScenario::kDt);
        RenderDevice::SetCurrent(device.get());
        auto& scene = world.Module<SceneRenderer>();
        auto& ui = world.Module<UIRenderPass>();
        auto draw = [&] {
            scene.Render();
            ui.Render();
            device->Present();
        };
        // pictures uploaded, copies made, texts laid out
        for (int i = 0; i < 30; ++i) {
            world.Step(BattleScenario::kDt);
            if (i % 10 == 0) draw();
        }
        double seconds = 0.0, drawn = 0.0;
        std::uint64_t allocations = 0;
        for (auto _ : state) {
            state.PauseTiming();
            RenderDevice::SetCurrent(nullptr);
            world.Step(BattleScenario::kDt);
            RenderDevice::SetCurrent(device.get());
            state.ResumeTiming();
            const double t0 = ProcessSeconds();
            const std::uint64_t a0 = bench::Allocations();
            draw();
            allocations += bench::Allocations() - a0;
            seconds += ProcessSeconds() - t0;
            drawn += static_cast<double>(scene.drawnLastFrame);
        }
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["ms_per_frame"] = seconds * 1000.0 / frames;
        state.counters["drawn"] = drawn / frames;
        state.counters["draws"] = static_cast<double>(device->drawCalls);
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        RenderDevice::SetCurrent(nullptr);
        world.Shutdown();
    }
}
BENCHMARK(BM_DrawBattle)
    ->Args({50, 1280, 1})
    ->Args({50, 1280, 0})
    ->Args({200, 1280, 1})
    ->Args({200, 1280, 0})
    ->Args({50, 1920, 1})
    ->Args({50, 1920, 0})
    ->Args({200, 1920, 1})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
