#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIGraph.h"
#include "UiFixture.h"

using namespace engine;
using Hits = std::vector<std::string>;

namespace {

// Two canvases overlapping at the screen centre: "Popup" (sort order 5) made first, "Canvas"
// (sort order 0) with two overlapping siblings, the front one with a child.
class RaycastTest : public hellas::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        popup = MakeCanvas("Popup", 5);
        dialog = MakeImage(popup->gameObject(), "Dialog", {0, 0}, {200, 200});
        canvas = MakeCanvas("Canvas", 0);
        back = MakeImage(canvas->gameObject(), "Back", {0, 0}, {1000, 600});
        front = MakeImage(canvas->gameObject(), "Front", {50, 0}, {400, 400});
        child = MakeImage(front->gameObject(), "Child", {0, 0}, {100, 100});
    }
    Hits At(Vector2 p) { return Names(UIGraph::RaycastAll(world(), p)); }
    const Vector2 centre{960, 540};

    Canvas* popup = nullptr;
    Canvas* canvas = nullptr;
    Image* dialog = nullptr;
    Image* back = nullptr;
    Image* front = nullptr;
    Image* child = nullptr;
};

TEST_F(RaycastTest, TopmostFirstBySortOrderThenSiblingOrder) {
    EXPECT_EQ(At(centre), (Hits{"Dialog", "Child", "Front", "Back"}));
    EXPECT_EQ(At({960 - 300, 540}), (Hits{"Back"}));
    EXPECT_EQ(At({10, 10}), Hits{});

    // raising the canvas's order puts it on top; moving a sibling last puts it over the others
    canvas->sortingOrder = 10;
    back->gameObject()->SetAsLastSibling();
    EXPECT_EQ(At(centre), (Hits{"Back", "Child", "Front", "Dialog"}));
}

TEST_F(RaycastTest, NestedCanvasesSortByTheirOwnOrderOnlyWhenOverriding) {
    // a nested canvas that does not override stays in its parent's order
    Canvas* nested = front->gameObject()->AddComponent<Canvas>();
    EXPECT_EQ(At(centre), (Hits{"Dialog", "Child", "Front", "Back"}));
    // overriding with a high order lifts the whole branch above the popup
    nested->overrideSorting = true;
    nested->sortingOrder = 7;
    EXPECT_EQ(At(centre), (Hits{"Child", "Front", "Dialog", "Back"}));
    // and a low one sinks it under its parent canvas's elements
    nested->sortingOrder = -1;
    EXPECT_EQ(At(centre), (Hits{"Dialog", "Back", "Child", "Front"}));
}

// Canvases find their layers as they are switched on and off, in any order, yet equal orders
// stay in scene order (roots in order, an overriding nested canvas after its parent's root and
// before the next root), and a switched-off or hidden canvas hits nothing.
TEST_F(RaycastTest, EqualOrdersKeepSceneOrderHoweverTheCanvasesCameAndWent) {
    Canvas* later = MakeCanvas("Later", 0);
    MakeImage(later->gameObject(), "LaterImage", {0, 0}, {100, 100});
    Canvas* nested = MakeImage(back->gameObject(), "Holder", {0, 0}, {100, 100})->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting = true;
    MakeImage(nested->gameObject(), "NestedImage", {0, 0}, {50, 50});
    const Hits all{"Dialog", "LaterImage", "NestedImage", "Holder", "Child", "Front", "Back"};
    EXPECT_EQ(At(centre), all);
    // switched off and on again in another order: the same layers, in the same order
    canvas->SetEnabled(false);
    later->gameObject()->SetActive(false);
    EXPECT_EQ(At(centre), (Hits{"Dialog"}));
    later->gameObject()->SetActive(true);
    canvas->SetEnabled(true);
    EXPECT_EQ(At(centre), all);
    // a root moved first is drawn first among equal orders
    later->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(At(centre), (Hits{"Dialog", "NestedImage", "Holder", "Child", "Front", "Back", "LaterImage"}));
    // a canvas destroyed is gone from the layers at once
    GameObject::DestroyImmediate(later->gameObject());
    EXPECT_EQ(At(centre), (Hits{"Dialog", "NestedImage", "Holder", "Child", "Front", "Back"}));
}

TEST_F(RaycastTest, WhatPassesThrough) {
    struct Case {
        const char* what;
        std::function<void()> change;
        Hits expected;
    };
    const std::vector<Case> cases = {
        {"raycast target off", [&] { front->raycastTarget = false; }, {"Dialog", "Child", "Back"}},
        {"group not blocking", [&] { front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"Dialog", "Back"}},
        {"group blocking under a group that is not",
         [&] {
             canvas->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             front->gameObject()->AddComponent<CanvasGroup>();
         },
         {"Dialog"}},
        {"group ignoring its parents",
         [&] {
             canvas->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             front->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         {"Dialog", "Child", "Front"}},
        {"fully transparent still catches", [&] { front->color = Color(1, 1, 1, 0); }, {"Dialog", "Child", "Front", "Back"}},
        {"graphic switched off", [&] { dialog->SetEnabled(false); }, {"Child", "Front", "Back"}},
        {"object hidden", [&] { front->gameObject()->SetActive(false); }, {"Dialog", "Back"}},
        {"canvas switched off", [&] { popup->SetEnabled(false); }, {"Child", "Front", "Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.change();
        EXPECT_EQ(At(centre), c.expected);
    }
}

TEST_F(RaycastTest, MasksClipHits) {
    // a viewport showing only the left 100 units of its 400-unit child
    RectTransform* viewport = MakeRect(canvas->gameObject(), "Viewport", {-600, 0}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask2D>();
    Image* content = MakeImage(viewport->gameObject(), "Content", {150, 0}, {400, 100});
    (void)content;
    EXPECT_EQ(At({960 - 600, 540}), (Hits{"Content"}));
    EXPECT_EQ(At({960 - 600 + 120, 540}), (Hits{"Back"}));  // content there, but masked

    // a Mask clips the same way and may hide its own graphic, which still catches the pointer
    RectTransform* window = MakeRect(canvas->gameObject(), "Window", {600, 0}, {100, 100});
    window->gameObject()->AddComponent<Image>();
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    MakeImage(window->gameObject(), "Inside", {100, 0}, {300, 100});
    EXPECT_EQ(At({960 + 600, 540}), (Hits{"Inside", "Window"}));
    EXPECT_EQ(At({960 + 600 + 100, 540}), Hits{});
}

TEST_F(RaycastTest, RotatedElementsAreHitInTheirOwnShape) {
    RectTransform* bar = MakeImage(canvas->gameObject(), "Bar", {-700, 0}, {300, 20})->rectTransform();
    bar->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(At({960 - 700, 540 + 120}), (Hits{"Bar"}));
    EXPECT_EQ(At({960 - 700 + 120, 540}), Hits{});
}

}  // namespace
