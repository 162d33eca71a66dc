// A whole 1920x1080 frame on the software renderer: 300 world sprites, 100 floating texts and a
// full-screen UI panel (backdrop, a row of buttons with icons, fills and captions, a top bar,
// a slider, a masked scroll strip). Goals: under 6 ms with an opaque panel, under 8 ms with a
// see-through backdrop, and no heap allocation in a steady frame. Also the UI pass on its own and
// a UI raycast over the same panel.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BattleBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGraph.h"

using namespace engine;

namespace {

RectTransform* Place(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

Image* AddImage(RectTransform* rt, Color c, std::shared_ptr<Sprite> sprite = nullptr) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = c;
    img->sprite = std::move(sprite);
    return img;
}

Text* AddText(RectTransform* rt, const std::string& s, int size) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

void BuildHud(float backdropAlpha = 0.35f) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    RectTransform* panel = Place(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    AddImage(panel, Color(0, 0, 0, backdropAlpha));
    RectTransform* bar = Place(panel->gameObject(), "Top Bar", {0.5f, 1}, {0, -50}, {1920, 100});
    AddImage(bar, Color(0.1f, 0.1f, 0.2f, 0.9f));
    for (int i = 0; i < 3; ++i)
        AddText(Place(bar->gameObject(), "Text " + std::to_string(i), {0.5f, 0.5f}, {-600.0f + 600.0f * i, 0}, {400, 80}),
                "<b>Gold</b> <color=#FFD700>" + std::to_string(1200 * (i + 1)) + "</color>", 40);
    const char* kinds[] = {"hunter", "swordman", "bowman", "hoplite", "priest", "cyclops"};
    for (int i = 0; i < 6; ++i) {
        RectTransform* b = Place(panel->gameObject(), std::string("Spawn ") + kinds[i], {0.5f, 0}, {-625.0f + 250.0f * i, 110}, {220, 200});
        AddImage(b, Color(0.85f, 0.75f, 0.55f, 1));
        b->gameObject()->AddComponent<Button>();
        AddImage(Place(b->gameObject(), "Icon", {0.5f, 0.6f}, {0, 0}, {120, 120}), Color::white,
                 Sprite::Create(PlaceholderArt::Icon(kinds[i], 128), kinds[i]));
        AddText(Place(b->gameObject(), "Cost", {0.5f, 0.1f}, {0, 0}, {200, 50}), std::to_string(50 * (i + 1)), 32);
        Image* fill = AddImage(Place(b->gameObject(), "Progress", {0.5f, 0.5f}, {0, 0}, {220, 200}), Color(0, 0, 0, 0.4f));
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Radial360;
        fill->fillAmount = 0.3f + 0.1f * i;
    }
    RectTransform* slider = Place(panel->gameObject(), "Slider", {0.5f, 0.5f}, {0, 300}, {600, 30});
    AddImage(slider, Color(0.2f, 0.2f, 0.2f, 1));
    RectTransform* fill = Place(slider->gameObject(), "Fill", {0, 0}, {0, 0}, {0, 0});
    AddImage(fill, Color(0.3f, 0.7f, 1.0f, 1));
    auto* s = slider->gameObject()->AddComponent<Slider>();
    s->fillRect.Reset(fill);
    s->SetValue(0.6f);
    RectTransform* strip = Place(panel->gameObject(), "Strip", {0.5f, 0.5f}, {0, 150}, {1200, 120});
    strip->gameObject()->AddComponent<RectMask2D>();
    for (int i = 0; i < 14; ++i)
        AddImage(Place(strip->gameObject(), "Item", {0, 0.5f}, {60.0f + 110.0f * i, 0}, {100, 100}), Color::white,
                 Sprite::Create(PlaceholderArt::Icon("chest_" + std::to_string(i % 4 + 1), 128), "chest"));
}

// Sprites, texts, and the panel backdrop's alpha in percent: an opaque screen panel, or the
// see-through dimming behind a popup, which the software renderer has to blend pixel by pixel.
void BM_FullFrame(benchmark::State& state) {
    bench::RunFrames(state, [&] {
        bench::BuildBattle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        BuildHud(static_cast<float>(state.range(2)) / 100.0f);
    });
}
BENCHMARK(BM_FullFrame)->Args({300, 100, 100})->Args({300, 100, 35})->Unit(benchmark::kMillisecond);

// The argument is the backdrop's alpha in percent: blending a full screen is the dearest part.
void BM_UiPanelOnly(benchmark::State& state) {
    bench::RunFrames(state, [&] { BuildHud(static_cast<float>(state.range(0)) / 100.0f); });
}
BENCHMARK(BM_UiPanelOnly)->Arg(35)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_UiRaycast(benchmark::State& state) {
    World w;
    BuildHud();
    w.Step(1.0f / 60.0f);
    for (auto _ : state) benchmark::DoNotOptimize(UIGraph::RaycastAll(w, {960 - 625, 110}));
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
