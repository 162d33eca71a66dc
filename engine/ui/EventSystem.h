#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIGraph.h"

namespace engine {

// Turns the pointer (the mouse, standing in for touch 0) into UI events each frame, after the
// input of the frame is read and before the components update:
//   press:   the topmost hit's nearest pointer-down handler (or click handler) takes the press;
//            the nearest drag handler is readied.
//   move:    beyond the drag threshold the drag begins (a press on something else than the drag
//            target is let go and will not click), then each move is a drag step.
//   release: pointer up to the pressed object; a click when the release lands on the same
//            click handler and no other object took the drag; the drag ends.
//   wheel:   a scroll step to the nearest scroll handler under the pointer.
// Handlers are found on the hit object or its nearest ancestor that has one, among components
// that are enabled and shown.
class EventSystem : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::EventSystem;
    // The event system of the current world.
    static EventSystem& Current();

    float dragThreshold = 10.0f;  // screen pixels
    bool sendPointerEvents = true;

    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    // Whether the pointer is over a UI element that catches input.
    bool IsPointerOverGameObject() const;
    // The state of pointer 0 as of this frame.
    const PointerEventData& pointer() const { return pointer_; }

    // A click on `target` exactly as a real one: pointer down, up and click through the same
    // handler lookup, at the element's centre, whatever lies over it.
    void Click(GameObject* target);
    // The centre of a shown UI element on screen; none when it is hidden, has no rectangle or
    // lies off the screen. Test scripts tap there.
    static std::optional<Vector2> ScreenPointOf(GameObject& target);

    // Finds the object that handles H: `start` or its nearest ancestor with an enabled, shown
    // component implementing H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* g = start; g; g = g->parent())
            if (Find<H>(g)) return g;
        return nullptr;
    }
    // Runs `f` on each handler H of `target` itself; false when it has none.
    template <class H, class F>
    static bool Execute(GameObject* target, F&& f) {
        if (!target || target->IsDestroyed()) return false;
        bool any = false;
        for (const auto& c : std::vector<std::shared_ptr<Component>>(target->components())) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) {
                any = true;
                World::Guard("UI event handler", c.get(), [&] { f(*h); });
            }
        }
        return any;
    }
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* start, F&& f) {
        GameObject* g = GetEventHandler<H>(start);
        if (g) Execute<H>(g, f);
        return g;
    }

    void PreUpdate() override;

private:
    template <class H>
    static H* Find(GameObject* g) {
        for (const auto& c : g->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled())
                if (auto* h = dynamic_cast<H*>(c.get())) return h;
        return nullptr;
    }
    void Press(PointerEventData& data, GameObject* hit);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, GameObject* hit);
    RaycastResult Top(Vector2 screen) const;

    PointerEventData pointer_;
    bool pressed_ = false;
    bool havePosition_ = false;
};

}  // namespace engine
