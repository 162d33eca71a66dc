#pragma once
// The battle-sized world and the frame loop shared by the drawing benchmarks, so their figures
// compare: a pitched side camera, sprites of six unit kinds and floating damage texts, stepped
// one frame per iteration into a 1920x1080 software image. A program including this header gets
// the counting allocator, so it must be the program's only source file that does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/CountingAlloc.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace bench {

using namespace engine;

inline const char* const kKinds[] = {"hunter_01", "swordman_02", "bowman_01", "hoplite_02", "priest_01", "cyclops_02"};

inline void BuildBattle(int sprites, int texts) {
    auto* cam = GameObject::Create("Main Camera");
    cam->transform().SetLocalPosition({0, 6, -18});
    cam->transform().SetEulerAngles({12, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 40;
    std::shared_ptr<Sprite> icons[6];
    for (int k = 0; k < 6; ++k) icons[k] = Sprite::Create(PlaceholderArt::Icon(kKinds[k], 64), kKinds[k]);
    for (int i = 0; i < sprites; ++i) {
        auto* go = GameObject::Create("Unit");
        go->transform().SetLocalPosition({-14.0f + (i % 30) * 1.0f, (i / 30) * 0.3f, (i % 7) * 0.8f});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = icons[i % 6];
        r->flipX = i % 2 == 0;
        r->sortingOrder = i % 3;
    }
    for (int i = 0; i < texts; ++i) {
        auto* go = GameObject::Create("Damage");
        go->transform().SetLocalPosition({-14.0f + (i % 25) * 1.2f, 2.0f + (i / 25) * 0.8f, 0});
        auto* t = go->AddComponent<TextMesh>();
        t->text = std::string("-").append(std::to_string(10 + i * 7));
        t->fontSize = 40;
        t->characterSize = 0.1f;
        t->color = i % 2 ? Color::red : Color::yellow;
        t->sortingOrder = 15;
    }
}

// Steps a world built by `build` one frame per iteration, drawing into a 1920x1080 image, and
// counts the heap allocations of the steady frames (the goal is none).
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
        device->Present();
        const std::uint64_t before = Allocations();
        for (auto _ : state) {
            w.Step(1.0f / 60.0f);
            device->Present();
        }
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["allocs_per_frame"] = static_cast<double>(Allocations() - before) / frames;
        state.counters["draws"] = static_cast<double>(device->drawCalls);
    }
    RenderDevice::SetCurrent(nullptr);
}

}  // namespace bench
