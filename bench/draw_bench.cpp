// Drawing a real battle with the software renderer, as a window without a graphics card does:
// the battle of tests/harness/BattleScenario.h (castles, deer, N troops a side of the player's
// kinds with their shape models) on the meadow's environment scene, seen by one camera from the
// battle camera's place in the middle of the field, marched until the armies
// meet, so effects, health bars, floating texts and dust are on screen. One iteration is one
// frame: the world's step runs outside the timing, then the world and the UI are drawn.
//   BM_DrawBattle/N/W/D: N a side (1: the field, castles and HUD alone) at W x (W * 9 / 16) pixels, side by side: into an image in
//   memory with the model parts filled by the device's own polygon fill (D = 1) or as SDL's
//   triangles (D = 0); in a window (needs a display, e.g. xvfb-run) through SDL's accelerated
//   renderer (D = 2: OpenGL, Mesa's software rasteriser where there is no graphics card) or its
//   software renderer with our fill (D = 3). The label names SDL's renderer.
// Counters: ms_per_frame (processor time of the drawing), drawn (renderers drawn a frame),
// draws (device calls a frame), allocs_per_frame (heap allocations of the drawing).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/CountingAlloc.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIRenderPass.h"
#include "game/frame/Log.h"
#include "harness/BattleScenario.h"

namespace {

using namespace engine;
using hellas::sim::BattleScenario;
using hellas::sim::BattleScenarioOptions;

// A window drawn by SDL's accelerated renderer (OpenGL; on a machine with no graphics card,
// Mesa's software rasteriser), as the game opens it, without waiting for the screen's refresh.
struct WindowRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool Open(int width, int height, bool software) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("draw_bench", 0, 0, width, height, SDL_WINDOW_SHOWN);
        const Uint32 kind = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (window) renderer = SDL_CreateRenderer(window, -1, kind | SDL_RENDERER_TARGETTEXTURE);
        return renderer != nullptr;
    }
    ~WindowRenderer() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (window || renderer) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_DrawBattle(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = width * 9 / 16;
    const int path = static_cast<int>(state.range(2));
    WindowRenderer window;
    std::unique_ptr<SdlRenderDevice> device;
    if (path >= 2) {
        if (!window.Open(width, height, path == 3)) {
            state.SkipWithError("no window with that renderer (set DISPLAY, e.g. under xvfb-run)");
            return;
        }
        device = std::make_unique<SdlRenderDevice>(window.renderer, window.window);
    } else {
        device = SdlRenderDevice::CreateOffscreen(width, height);
    }
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    device->directPolygons = path != 0;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(device->renderer(), &info);
    state.SetLabel(info.name ? info.name : device->name());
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
        // as the battle does with its environment: the scene's own preview camera goes, and the
        // battle's camera looks on from where it stands in the middle of the field
        if (Scene* environment = SceneManager::GetSceneByName("Level_00"))
            for (GameObject* root : environment->GetRootGameObjects())
                if (root->GetComponent<Camera>()) GameObject::DestroyImmediate(root);
        if (Camera* camera = Camera::main()) camera->transform().SetLocalPosition({0, 6, -22});
        world.Step(BattleScenario::kDt);
        battle.Populate();
        // headless until the fronts meet in the middle and the fight is on
        for (int i = 0; i < 900 && !battle.Finished(); ++i) world.Step(BattleScenario::kDt);
        RenderDevice::SetCurrent(device.get());
        auto& scene = world.Module<SceneRenderer>();
        // HELLAS_DRAW_BENCH_DRAW_BACKGROUND=1 draws the still background every frame, to set the
        // copy of it against drawing it
        if (const char* again = std::getenv("HELLAS_DRAW_BENCH_DRAW_BACKGROUND")) scene.keepBackground = std::atoi(again) == 0;
        auto& ui = world.Module<UIRenderPass>();
        auto draw = [&] {
            scene.Render();
            ui.Render();
            device->Present();
        };
        // pictures uploaded, copies made, the damage numbers seen so far laid out, and the device's
        // copies trimmed a few times, so the measured frames are the steady ones a window draws
        for (int i = 0; i < 300; ++i) {
            world.Step(BattleScenario::kDt);
            draw();
        }
        // HELLAS_DRAW_BENCH_TRACE=n prints the call stacks of the first n allocations of the measured
        // drawing
        const char* trace = std::getenv("HELLAS_DRAW_BENCH_TRACE");
        int traceLeft = trace ? std::atoi(trace) : 0;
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
            bench::gTraceAllocations = traceLeft;
            draw();
            traceLeft = bench::gTraceAllocations.exchange(0);
            allocations += bench::Allocations() - a0;
            seconds += ProcessSeconds() - t0;
            drawn += static_cast<double>(scene.drawnLastFrame);
        }
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        // HELLAS_DRAW_BENCH_SHOT=dir writes the last measured frame of each case there, to see what
        // was drawn and to compare two ways of drawing it
        if (const char* dir = std::getenv("HELLAS_DRAW_BENCH_SHOT")) {
            std::vector<std::uint8_t> rgba;
            int w = 0, h = 0;
            if (device->ReadPixels(rgba, w, h)) {
                Texture shot(w, h);
                std::memcpy(shot.data(), rgba.data(), rgba.size());
                shot.WritePng(std::string(dir) + "/draw_" + std::to_string(perSide) + "_" + std::to_string(width) + "_" +
                              std::to_string(state.range(2)) + ".png");
            }
        }
        state.counters["ms_per_frame"] = seconds * 1000.0 / frames;
        state.counters["drawn"] = drawn / frames;
        state.counters["draws"] = static_cast<double>(device->drawCalls);
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        RenderDevice::SetCurrent(nullptr);
        world.Shutdown();
    }
}
BENCHMARK(BM_DrawBattle)
    ->Args({1, 1280, 1})
    ->Args({50, 1280, 1})
    ->Args({50, 1280, 0})
    ->Args({200, 1280, 1})
    ->Args({200, 1280, 0})
    ->Args({50, 1920, 1})
    ->Args({50, 1920, 0})
    ->Args({200, 1920, 1})
    ->Args({50, 1280, 2})
    ->Args({200, 1280, 2})
    ->Args({50, 1920, 2})
    ->Args({50, 1280, 3})
    ->Args({200, 1280, 3})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
