// The world pass at 1920x1080 with the software renderer: battle-sized sprite and floating-text
// counts. Goal: under 8 ms a frame together with a full-screen UI panel.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

const char* const kKinds[] = {"hunter_01", "swordman_02", "bowman_01", "hoplite_02", "priest_01", "cyclops_02"};

void BuildBattle(int sprites, int texts) {
    auto* cam = GameObject::Create("Main Camera");
    cam->transform().localPosition = {0, 6, -18};
    cam->transform().SetEulerAngles({12, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 40;
    std::shared_ptr<Sprite> icons[6];
    for (int k = 0; k < 6; ++k) icons[k] = Sprite::Create(PlaceholderArt::Icon(kKinds[k], 64), kKinds[k]);
    for (int i = 0; i < sprites; ++i) {
        auto* go = GameObject::Create("Unit");
        go->transform().localPosition = {-14.0f + (i % 30) * 1.0f, (i / 30) * 0.3f, (i % 7) * 0.8f};
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = icons[i % 6];
        r->flipX = i % 2 == 0;
        r->sortingOrder = i % 3;
    }
    for (int i = 0; i < texts; ++i) {
        auto* go = GameObject::Create("Damage");
        go->transform().localPosition = {-14.0f + (i % 25) * 1.2f, 2.0f + (i / 25) * 0.8f, 0};
        auto* t = go->AddComponent<TextMesh>();
        t->text = "-" + std::to_string(10 + i * 7);
        t->fontSize = 40;
        t->characterSize = 0.1f;
        t->color = i % 2 ? Color::red : Color::yellow;
        t->sortingOrder = 15;
    }
}

// Steps a world built by `build` one frame per iteration, drawing into a 1920x1080 image.
template <class Build>
void RunFrames(benchmark::State& state, Build build) {
    auto device = SdlRenderDevice::CreateOffscreen(1920, 1080);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    RenderDevice::SetCurrent(device.get());
    {
        World w;
        build();
        w.Step(1.0f / 60.0f);  // uploads and text layouts happen once
        for (auto _ : state) {
            w.Step(1.0f / 60.0f);
            device->Present();
        }
        state.counters["draws"] = static_cast<double>(device->drawCalls);
    }
    RenderDevice::SetCurrent(nullptr);
}

void BM_WorldFrame(benchmark::State& state) {
    RunFrames(state, [&] { BuildBattle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))); });
}
BENCHMARK(BM_WorldFrame)->Args({300, 100})->Args({300, 0})->Args({0, 100})->Args({0, 0})->Unit(benchmark::kMillisecond);

// A thousand-particle effect, simulated and drawn.
void BM_ParticleFrame(benchmark::State& state) {
    RunFrames(state, [] {
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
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

}  // namespace

BENCHMARK_MAIN();
