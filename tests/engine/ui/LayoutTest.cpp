/*
 * Checks rectangle layout against numbers worked out by hand: canvas scaling, anchors and pivots,
 * rotation, hit tests, size setters and lookups up the hierarchy. A test builds a small scene with
 * MakeCanvas and MakeRect, changes fields or the transform, and reads the rectangle back at once
 * with no frame run in between, so the getters have to work from current values. Where a test sets
 * no resolution, its figures assume a 1920 x 1080 screen at scale 1, centre (960, 540), y growing
 * upwards. MakeRect's rectangles start anchored and pivoted at the parent's centre.
 */
#include <gtest/gtest.h>

#include "engine/render/Screen.h"

#include <cmath>
#include <functional>

#include "engine/math/Quaternion.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class LayoutTest : public hellas::test::UiFixture {};

// A macro rather than a function, so a failure names the line of the test that used it. Both
// arguments are evaluated twice, so they must have no side effects.
#define EXPECT_VEC2_NEAR(a, b) \
    do {                        \
        EXPECT_NEAR((a).x, (b).x, 0.01f); \
        EXPECT_NEAR((a).y, (b).y, 0.01f); \
    } while (0)

// Match 0 takes the width ratio, 1 the height ratio, and values between blend the two as powers:
// 1920 x 540 at 0.5 gives 1^0.5 * 0.5^0.5 = 0.707, not the plain average 0.75.
TEST_F(LayoutTest, ReferenceResolutionScalesToTheScreen) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
        CanvasScaler::ScreenMatchMode mode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    };
    // Expand takes the smaller ratio and ignores match: 1080 x 1920 gives min(0.5625, 1.78) =
    // 0.5625.
    constexpr auto kExpand = CanvasScaler::ScreenMatchMode::Expand;
    const Case cases[] = {
        {{1920, 1080}, 0.0f, 1.0f},  {{960, 540}, 0.0f, 0.5f},   {{3840, 2160}, 1.0f, 2.0f},
        {{1280, 1080}, 0.0f, 2.0f / 3.0f}, {{1280, 1080}, 1.0f, 1.0f}, {{1920, 540}, 0.5f, std::sqrt(0.5f)},
        // the narrower side decides, so the reference area fits on a tall or wide window
        {{1080, 1920}, 0.5f, 0.5625f, kExpand}, {{2560, 1080}, 0.5f, 1.0f, kExpand}, {{960, 540}, 0.0f, 0.5f, kExpand},
    };
    // One canvas and panel serve all rows, so each pass also proves that a changed resolution,
    // match or mode takes effect without rebuilding the scene.
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect(canvas->gameObject(), "Panel", {0, 0}, {333, 333});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y), false);
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        canvas->GetComponent<CanvasScaler>()->screenMatchMode = c.mode;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // the canvas covers the screen in reference units; world positions are screen pixels
        Rect canvasRect = canvas->GetComponent<RectTransform>()->rect();
        // At 1280 x 1080 with scale 2/3 the canvas rectangle is 1920 x 1620 units: the matched
        // axis keeps its reference length and the other one takes up the difference.
        EXPECT_NEAR(canvasRect.width * c.scale, c.screen.x, 0.05f);
        EXPECT_NEAR(canvasRect.height * c.scale, c.screen.y, 0.05f);
        Rect onScreen = panel->ScreenRect();
        EXPECT_VEC2_NEAR(onScreen.center(), c.screen * 0.5f);
        EXPECT_NEAR(onScreen.width, 333.0f * c.scale, 0.05f);
        EXPECT_NEAR(panel->width(), 333.0f, 1e-4f);  // its own width stays in reference units
    }
}

TEST_F(LayoutTest, AnchorsPivotAndStretchPlaceTheRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect(canvas->gameObject(), "Panel", {0, 0}, {800, 400});

    // stretched over the parent with a 20-unit margin on every side
    RectTransform* fill = MakeRect(panel->gameObject(), "Fill", {0, 0}, {-40, -40});
    // With spread anchors the size is the anchor span plus sizeDelta, so the negative delta
    // becomes a margin: 800 - 40 = 760 and 400 - 40 = 360.
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    EXPECT_VEC2_NEAR(fill->rect().size(), Vector2(760, 360));
    Rect fr = fill->ScreenRect();
    EXPECT_VEC2_NEAR(fr.min(), Vector2(960 - 400 + 20, 540 - 200 + 20));

    // pinned to the parent's top-right corner by its own top-right corner
    RectTransform* badge = MakeRect(panel->gameObject(), "Badge", {-10, -10}, {50, 30});
    // Anchors that coincide span nothing, so here sizeDelta is the size itself and the position is
    // measured from the panel's corner at (1360, 740).
    badge->anchorMin = badge->anchorMax = {1, 1};
    badge->pivot = {1, 1};
    Rect br = badge->ScreenRect();
    EXPECT_VEC2_NEAR(br.max(), Vector2(960 + 400 - 10, 540 + 200 - 10));
    EXPECT_VEC2_NEAR(br.size(), Vector2(50, 30));

    // growing the parent moves and stretches the children with it
    panel->sizeDelta = {1000, 400};
    EXPECT_NEAR(fill->width(), 960.0f, 1e-3f);
    // The panel grows about its centre, so its right edge goes from 1360 to 1460 and the badge
    // follows to 1450.
    EXPECT_NEAR(badge->ScreenRect().xMax(), 960 + 500 - 10, 0.01f);

    // a guide strip paged by its anchored position
    RectTransform* strip = MakeRect(panel->gameObject(), "Strip", {0, 0}, {1338 * 3, 100});
    strip->anchorMin = strip->anchorMax = {0, 0.5f};
    strip->pivot = {0, 0.5f};
    // Three pages of 1338 units hang from the panel's left edge at 460; moving by two pages brings
    // the third one to that edge and the strip's own left side to -2216.
    strip->SetAnchoredPosition({-1338.0f * 2, 0});
    EXPECT_NEAR(strip->ScreenRect().xMin(), 960 - 500 - 1338 * 2, 0.01f);
}

TEST_F(LayoutTest, RotationAndScaleTurnTheCorners) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* arrow = MakeRect(canvas->gameObject(), "Arrow", {100, 0}, {200, 50});
    arrow->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Rect r = arrow->ScreenRect();
    // ScreenRect is the upright box around the turned corners, so a quarter turn swaps width and
    // height.
    EXPECT_VEC2_NEAR(r.size(), Vector2(50, 200));
    EXPECT_VEC2_NEAR(r.center(), Vector2(1060, 540));
    // a point along the arrow's own x axis lies above its centre on screen
    EXPECT_TRUE(arrow->ContainsScreenPoint({1060, 630}));
    // This point is 90 pixels right of the centre: inside the unturned bar, whose half width is
    // 100, but outside the turned one, which reaches only 25. The hit test must therefore undo the
    // rotation.
    EXPECT_FALSE(arrow->ContainsScreenPoint({1150, 540}));

    // The rotation is cleared first so that the next sizes show the scale alone.
    arrow->transform().SetLocalRotation(Quaternion::identity);
    arrow->transform().SetLocalScale({0.6f, 0.6f, 1.0f});
    EXPECT_VEC2_NEAR(arrow->ScreenRect().size(), Vector2(120, 30));
    // A zero scale cannot be inverted to bring a screen point into local space, so even the exact
    // centre has to count as a miss.
    arrow->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(arrow->ContainsScreenPoint({1060, 540}));  // scaled to nothing catches nothing
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    // Both axes are half the reference, so the scale is 0.5 whatever the match value.
    Screen::SetResolution(960, 540, false);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* frame = MakeRect(canvas->gameObject(), "Frame", {0, 0}, {333, 333});
    // placed at a screen point, as the tutorial frame is put on its target
    frame->transform().SetPosition({100, 50, 0});
    // Pixels from the screen centre divided by the scale: (-760, -440) units.
    EXPECT_VEC2_NEAR(frame->anchoredPosition(), Vector2((100 - 480) / 0.5f, (50 - 270) / 0.5f));
    EXPECT_VEC2_NEAR(frame->ScreenRect().center(), Vector2(100, 50));
    // and the other way round
    frame->SetAnchoredPosition({200, 0});
    EXPECT_NEAR(frame->transform().position().x, 480 + 100, 0.01f);
}

TEST_F(LayoutTest, SizeHelpersKeepTheOtherAxis) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* bar = MakeRect(canvas->gameObject(), "Mask", {0, 0}, {300, 40});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
    EXPECT_VEC2_NEAR(bar->rect().size(), Vector2(120, 40));

    RectTransform* stretched = MakeRect(canvas->gameObject(), "Stretched", {0, 0}, {0, 0});
    stretched->anchorMin = {0, 0};
    stretched->anchorMax = {1, 1};
    // The anchors already span 1920 units, so reaching 1000 takes a horizontal sizeDelta of -920,
    // while the height stays stretched to 1080.
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
    EXPECT_VEC2_NEAR(stretched->rect().size(), Vector2(1000, 1080));

    RectTransform* left = MakeRect(canvas->gameObject(), "Left", {0, 0}, {10, 10});
    left->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 200);
    EXPECT_NEAR(left->ScreenRect().xMin(), 30.0f, 0.01f);
    EXPECT_NEAR(left->ScreenRect().width, 200.0f, 0.01f);

    bar->SetOffsetMin({-100, -20});
    // Each offset setter must leave the opposite corner alone: the first call widens the bar from
    // 120 to 160, the second to 200.
    bar->SetOffsetMax({100, 20});
    EXPECT_VEC2_NEAR(bar->rect().size(), Vector2(200, 40));
    EXPECT_VEC2_NEAR(bar->ScreenRect().center(), Vector2(960, 540));
}

// A rectangle keeps what it found above it (its parent rectangle, its canvas, the canvas's
// scaler) until the hierarchy changes; each step warms the kept lookups before the next change.
TEST_F(LayoutTest, KeptLookupsFollowTheHierarchy) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* wide = MakeRect(canvas->gameObject(), "Wide", {0, 0}, {800, 400});
    RectTransform* narrow = MakeRect(canvas->gameObject(), "Narrow", {0, 0}, {400, 200});
    RectTransform* fill = MakeRect(wide->gameObject(), "Fill", {0, 0}, {0, 0});
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    GameObject* nested = GameObject::Create("Nested", wide->gameObject());
    auto* inner = nested->AddComponent<Canvas>();
    // Nothing here adds a RectTransform to the nested object, so adding the Canvas must have
    // brought one.
    auto* innerRect = nested->GetComponent<RectTransform>();
    innerRect->sizeDelta = {100, 50};
    // This object has a plain transform, so the stretched child below finds no parent rectangle
    // and its width is 0 until a later row adds one.
    GameObject* bare = GameObject::Create("Bare", canvas->gameObject());
    RectTransform* onBare = MakeRect(bare, "OnBare", {0, 0}, {0, 0});
    onBare->anchorMin = {0, 0};
    onBare->anchorMax = {1, 1};
    CanvasScaler* doubling = nullptr;

    struct Case {
        const char* what;
        std::function<void()> change;
        float fillWidth, innerWidth, innerScale, onBareWidth;
        bool innerIsRoot;
    };
    // The rows build on one another and cannot be reordered: the scaler is destroyed by the row
    // after the one that makes it, and the narrow rectangle goes last because an earlier row still
    // uses it.
    const Case cases[] = {
        {"as built", [] {}, 800, 100, 1, 0, false},
        {"the fill moved to the narrow panel", [&] { fill->gameObject()->SetParent(narrow->gameObject(), false); }, 400,
         100, 1, 0, false},
        {"the nested canvas taken out to the root", [&] { nested->SetParent(nullptr, false); }, 400, 1920, 1, 0, true},
        {"a scaler given to it",
         [&] {
             doubling = nested->AddComponent<CanvasScaler>();
             doubling->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
             doubling->scaleFactor = 2.0f;
         },
         400, 960, 2, 0, true},
        {"the scaler destroyed", [&] { GameObject::DestroyImmediate(doubling); }, 400, 1920, 1, 0, true},
        {"put back under the wide panel", [&] { nested->SetParent(wide->gameObject(), false); }, 400, 100, 1, 0, false},
        {"the bare parent given a rectangle",
         [&] { bare->AddComponent<RectTransform>()->sizeDelta = {300, 100}; }, 400, 100, 1, 300, false},
        {"the narrow panel's rectangle destroyed", [&] { GameObject::DestroyImmediate(narrow); }, 0, 100, 1, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_NEAR(fill->rect().width, c.fillWidth, 1e-3f);
        // As a root the nested canvas takes the screen's width, 1920 or 960 under the doubling
        // scaler, yet its own 100 has to return once it is nested again.
        EXPECT_NEAR(innerRect->rect().width, c.innerWidth, 1e-3f);
        EXPECT_NEAR(inner->scaleFactor(), c.innerScale, 1e-4f);
        EXPECT_EQ(inner->isRootCanvas(), c.innerIsRoot);
        EXPECT_EQ(inner->rootCanvas(), c.innerIsRoot ? inner : canvas);
        EXPECT_NEAR(onBare->rect().width, c.onBareWidth, 1e-3f);
    }
}

}  // namespace
