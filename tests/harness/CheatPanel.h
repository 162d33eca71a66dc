#pragma once
#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "harness/InputScript.h"

namespace hellas::test {

// Where the tester's cheat panel lies in the menu and battle scenes, and how a tester scrolls it.
struct CheatPanel {
    static inline const std::string Root = "CheatCanvas";
    static inline const std::string Content = Root + "/Content";
    static inline const std::string Open = Content + "/Button - Cheat";
    static inline const std::string List = Content + "/Cheats";

    // The button of a row of the list ("UnlockAll").
    static std::string Row(const std::string& name) { return List + "/Content/" + name + "/Button - " + name; }
    static std::string Field() { return List + "/Content/UnlockToMap/Field"; }

    // Its canvas is sorted over every other canvas of the loaded scenes.
    static bool OverEveryOtherCanvas(const engine::World& world) {
        const engine::Canvas* own = nullptr;
        int highest = std::numeric_limits<int>::min();
        for (engine::Canvas* canvas : world.FindObjectsOfType<engine::Canvas>()) {
            if (canvas->gameObject()->name() == Root) own = canvas;
            else highest = std::max(highest, canvas->sortingOrder);
        }
        return own && own->sortingOrder > highest;
    }
    // Scrolls the shown list at once so that the row stands in its middle, or as near as its
    // ends allow; a frame later the row can be clicked.
    static void ScrollTo(engine::GameObject& list, engine::GameObject& row) {
        auto* scroll = list.GetComponent<engine::ScrollRect>();
        auto* view = list.GetComponent<engine::RectTransform>();
        engine::RectTransform* content = scroll->content.Get();
        const float overflow = content->height() - view->height();
        if (overflow <= 0.0f) return;
        const engine::Rect shown = view->ScreenRect();
        const float scale = shown.height / view->height();
        const float below = (content->ScreenRect().yMax() - row.GetComponent<engine::RectTransform>()->ScreenRect().center().y) / scale;
        const float scrolled = std::clamp(below - view->height() / 2.0f, 0.0f, overflow);
        scroll->SetVerticalNormalizedPosition(1.0f - scrolled / overflow);
    }
    // Drags the shown list up until its last rows are in view.
    static void ScrollToEnd(InputScript& input, engine::GameObject& list) {
        const engine::Rect view = list.GetComponent<engine::RectTransform>()->ScreenRect();
        const float x = view.center().x;
        input.Drag({x, view.yMin() + view.height * 0.1f}, {x, view.yMax() - view.height * 0.05f}, 12);
        input.Frames(30);
    }
};

}  // namespace hellas::test
