// The world pass at 1920x1080 with the software renderer: battle-sized sprite and floating-text
// counts (the whole frame with a full-screen UI panel is in ui_bench).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BattleBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;
using bench::BuildBattle;
using bench::RunFrames;

namespace {

void BM_WorldFrame(benchmark::State& state) {
    RunFrames(state, [&] { BuildBattle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))); });
}
BENCHMARK(BM_WorldFrame)->Args({300, 100})->Args({300, 0})->Args({0, 100})->Args({0, 0})->Unit(benchmark::kMillisecond);

// A thousand-particle effect, simulated and drawn.
void BM_ParticleFrame(benchmark::State& state) {
    RunFrames(state, [] {
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 100.0f;
        ps->main.startSize = 0.1f;
        ps->Emit(ParticleSystem::kMaxParticles);
    });
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

// The device alone: 300 blended, scaled icons, half of them mirrored, and a clear.
void BM_DeviceOnly(benchmark::State& state) {
    auto device = SdlRenderDevice::CreateOffscreen(1920, 1080);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto icon = PlaceholderArt::Icon("hunter_01", 64);
    for (auto _ : state) {
        device->Clear(Color::black);
        for (int i = 0; i < 300; ++i) {
            Rect dest(static_cast<float>((i * 37) % 1800), static_cast<float>((i * 53) % 1000), 50.0f + i % 3, 50.0f);
            device->DrawTexture(*icon, Rect(0, 0, 64, 64), dest, Color::white, 0.0f, i % 2 == 0, false);
        }
        device->Present();
    }
}
BENCHMARK(BM_DeviceOnly)->Unit(benchmark::kMillisecond);

// The 35 % dimming behind a popup over the whole screen: the device's own blend (0) and SDL's
// per-pixel blend of the same fill (1), for the ratio.
void BM_TranslucentFill(benchmark::State& state) {
    auto device = SdlRenderDevice::CreateOffscreen(1920, 1080);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    const bool sdl = state.range(0) == 1;
    SDL_Renderer* r = device->renderer();
    const SDL_FRect all{0, 0, 1920, 1080};
    device->Clear(Color::gray);
    for (auto _ : state) {
        if (sdl) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 89);
            SDL_RenderFillRectF(r, &all);
            SDL_RenderFlush(r);
        } else {
            device->FillRect(Rect(0, 0, 1920, 1080), Color(0, 0, 0, 0.35f));
        }
    }
}
BENCHMARK(BM_TranslucentFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
