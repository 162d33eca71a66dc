#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderPass.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/SlingCamera.h"
#include "game/defs/GameModeType.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "harness/ShippedBattleFixture.h"

namespace hellas::test {
namespace {

// Luminance contrast as the web's accessibility rules measure it, so the figures mean the same
// to anyone who reads them: 1 is no contrast, 21 black on white.
double Luminance(const std::uint8_t* p) {
    auto lin = [](std::uint8_t c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Colour distance as the eye judges it (CIE 1976 L*a*b*, white D65): what sets a figure off from
// the ground is its colour as much as its lightness, a blue tunic on green grass as much as a
// dark figure on sand.
std::array<double, 3> Lab(const std::uint8_t* p) {
    auto lin = [](std::uint8_t c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = lin(p[0]), g = lin(p[1]), b = lin(p[2]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}
double DeltaE(const std::uint8_t* a, const std::uint8_t* b) {
    const auto p = Lab(a), q = Lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

struct Frame {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4; }
    bool Differs(const Frame& o, int x, int y) const {
        const std::uint8_t *a = At(x, y), *b = o.At(x, y);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
    }
};

struct Battlefield {
    const char* name;
    GameModeType mode;
    int stage;
    double seconds;  // into the battle: both sides' troops on the field
};

// Every ground a battle is fought on: the four campaign chapters' (meadow, coast, rocky hills,
// desert at dusk), Olympus above the clouds and the underworld's ash.
const Battlefield kFields[] = {
    {"meadow", GameModeType::Campaign, 1, 12.0},      {"coast", GameModeType::Campaign, 13, 12.0},
    {"rocky hills", GameModeType::Campaign, 27, 12.0}, {"desert at dusk", GameModeType::Campaign, 41, 12.0},
    {"Olympus", GameModeType::Olympus, 0, 12.0},      {"underworld", GameModeType::Hell, 1, 30.0},
};

// Each battlefield drawn as a 1280 x 720 window shows it, a while into the battle, with both
// ends of the field in view in turn. What is measured is what stands out against what lies
// behind it: the frame is drawn again with the troops (or one label) taken away, and the two
// compared pixel by pixel.
class BattlefieldContrastTest : public ShippedBattleFixture {
protected:
    // A troop is told apart by its silhouette. Along its edge each pixel is compared with the
    // ground it covers; a colour distance of 20 is two colours one names differently at a glance
    // (2.3 is the least the eye can tell apart). Troops are drawn in several colours, so this is
    // asked of half the outline rather than of all of it: a figure that melts into the ground
    // (dark red on dark red) fails, one with a skin-coloured arm against pale sand does not.
    static constexpr double kOutlineDeltaE = 20.0;
    static constexpr double kOutlineShare = 0.5;
    // A label is read: WCAG's 4.5:1 for text, against whatever lies behind it (ground or plate).
    static constexpr double kLabelRatio = 4.5;

    void SetUp() override {
        ShippedBattleFixture::SetUp();
        device = engine::SdlRenderDevice::CreateOffscreen(screenWidth, screenHeight);
        if (!device) GTEST_SKIP() << "no software renderer here";
    }
    void TearDown() override {
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        ShippedBattleFixture::TearDown();
    }

    Frame Draw() {
        engine::RenderDevice::SetCurrent(device.get());
        world().Module<engine::SceneRenderer>().Render();
        world().Module<engine::UIRenderPass>().Render();
        Frame f;
        EXPECT_TRUE(device->ReadPixels(f.rgba, f.w, f.h));
        device->Present();
        engine::RenderDevice::SetCurrent(nullptr);
        return f;
    }

    std::vector<Troop*> TroopsInView() {
        std::vector<Troop*> out;
        if (TroopPool* pool = TroopPool::Current())
            pool->ForEachAllActive([&](Troop* t) {
                if (t && t->IsAlive() && t->gameObject()->activeInHierarchy()) out.push_back(t);
            });
        return out;
    }

    static void Show(const std::vector<Troop*>& troops, bool shown) {
        for (Troop* t : troops)
            for (engine::Renderer* r : t->gameObject()->GetComponentsInChildren<engine::Renderer>()) r->SetEnabled(shown);
    }

    // The share of a silhouette's edge (pixels that changed with a neighbour that did not) that
    // stands out by `kOutlineDeltaE` from what lies behind it; -1 when nothing of it is in view.
    static double OutlineShare(const Frame& with, const Frame& without, int* edgeCount) {
        int edge = 0, clear = 0;
        for (int y = 1; y + 1 < with.h; ++y)
            for (int x = 1; x + 1 < with.w; ++x) {
                if (!with.Differs(without, x, y)) continue;
                const bool border = !with.Differs(without, x - 1, y) || !with.Differs(without, x + 1, y) ||
                                    !with.Differs(without, x, y - 1) || !with.Differs(without, x, y + 1);
                if (!border) continue;
                ++edge;
                if (DeltaE(with.At(x, y), without.At(x, y)) >= kOutlineDeltaE) ++clear;
            }
        *edgeCount = edge;
        return edge ? static_cast<double>(clear) / edge : -1.0;
    }

    // The contrast of a label's letters with what is behind them: the median over the pixels of
    // its ink, the letters' anti-aliased rims counting as much as their cores.
    static double InkRatio(const Frame& with, const Frame& without, const engine::Rect& r) {
        std::vector<double> ratios;
        const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(with.w, static_cast<int>(r.x + r.width) + 1);
        const int y0 = std::max(0, with.h - static_cast<int>(r.y + r.height) - 1), y1 = std::min(with.h, with.h - static_cast<int>(r.y) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (with.Differs(without, x, y)) ratios.push_back(Ratio(Luminance(with.At(x, y)), Luminance(without.At(x, y))));
        if (ratios.empty()) return -1.0;
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        return ratios[ratios.size() / 2];
    }

    // The army orders' and the spawn bar's buttons carry their words on faces of their own, the
    // same on every ground.
    static bool OnAButtonFace(const engine::Text& text) {
        for (const engine::GameObject* g = text.gameObject(); g; g = g->parent())
            if (g->name() == "CommandGroup" || g->name().rfind("Button - Spawn", 0) == 0) return true;
        return false;
    }

    std::unique_ptr<engine::SdlRenderDevice> device;
};

TEST_F(BattlefieldContrastTest, TroopsAndLabelsStandOutOnEveryBattlefield) {
    for (const Battlefield& field : kFields) {
        SCOPED_TRACE(field.name);
        ASSERT_NE(OpenShipped(field.mode, field.stage, field.seconds), nullptr) << field.name << " did not open";
        SlingCamera* sling = SlingCamera::Instance();
        ASSERT_NE(sling, nullptr);
        for (float end : {0.0f, 1.0f}) {
            sling->SetNormalizedPosition(end);
            Step(30);
            const Frame full = Draw();
            for (int team : {1, 2}) {
                std::vector<Troop*> side;
                for (Troop* t : TroopsInView())
                    if (t->TeamIndex() == team) side.push_back(t);
                if (side.empty()) continue;
                Show(side, false);
                const Frame bare = Draw();
                Show(side, true);
                int edge = 0;
                const double share = OutlineShare(full, bare, &edge);
                std::printf("%-15s end %.0f team %d: %zu troops, edge %d px, %.0f %% of it %.0f or more apart\n",
                            field.name, end, team, side.size(), edge, share * 100.0, kOutlineDeltaE);
                if (edge < 50) continue;  // none of them in view from this end
                EXPECT_GE(share, kOutlineShare) << "team " << team << " from the " << (end == 0 ? "left" : "right");
            }
        }
        // The HUD's words over the field: every label of the battle's HUD shown now.
        const Frame full = Draw();
        for (engine::Text* text : Find("BattleUI")->GetComponentsInChildren<engine::Text>()) {
            if (!text->isActiveAndEnabled() || text->text.empty() || text->color.a < 0.5f || OnAButtonFace(*text)) continue;
            auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            text->SetEnabled(false);
            const Frame bare = Draw();
            text->SetEnabled(true);
            const double ratio = InkRatio(full, bare, rect->ScreenRect());
            std::printf("%-15s label %-24s \"%s\": %.1f:1\n", field.name, text->gameObject()->name().c_str(),
                        text->text.c_str(), ratio);
            if (ratio < 0) continue;  // off the screen
            EXPECT_GE(ratio, kLabelRatio) << "label " << text->gameObject()->name() << " \"" << text->text << "\"";
        }
    }
}

}  // namespace
}  // namespace hellas::test
