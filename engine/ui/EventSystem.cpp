/*
 * Turns mouse input into pointer events for UI components. PreUpdate drives pointer_ through a
 * press: Press picks the objects that take the press and the drag, Move starts and feeds the drag,
 * and Release sends up, click and end-drag, then clears the choice. Click runs Press and Release
 * on its own data, leaving the mouse's state alone. Handlers can destroy objects or change the
 * data, so the targets are held in handles and read again between calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Vector2 ScreenCentre(RectTransform& rt) {
    auto c = rt.GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}
}  // namespace

EventSystem& EventSystem::Current() { return World::Current().Module<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    World* w = World::CurrentOrNull();
    return w ? UIGraph::RaycastAll(*w, screen) : std::vector<RaycastResult>{};
}

RaycastResult EventSystem::Top(Vector2 screen) const {
    auto hits = RaycastAll(screen);
    if (hits.empty()) {
        RaycastResult none;
        none.screenPosition = screen;
        return none;
    }
    return hits.front();
}

bool EventSystem::IsPointerOverGameObject() const { return !RaycastAll(Input::mousePosition()).empty(); }

void EventSystem::PreUpdate() {
    if (!sendPointerEvents) return;
    Vector2 pos = Input::mousePosition();
    pointer_.delta = havePosition_ ? pos - pointer_.position : Vector2::zero;
    pointer_.position = pos;
    havePosition_ = true;

    if (Vector2 wheel = Input::mouseScrollDelta(); wheel.x != 0.0f || wheel.y != 0.0f) {
        if (GameObject* over = Top(pos).gameObject)
            ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(pointer_, wheel); });
    }
    if (Input::GetMouseButtonDown(0)) {
        // A press that is still open when a new one arrives is ended first, so its handlers get
        // their up and end-drag.
        if (pressed_) Release(pointer_, Top(pos).gameObject);
        pointer_.pointerCurrentRaycast = Top(pos);
        pointer_.delta = Vector2::zero;
        Press(pointer_, pointer_.pointerCurrentRaycast.gameObject);
        pressed_ = true;
        return;
    }
    if (!pressed_) return;
    // the last movement counts before the release, so drag steps add up to the whole way
    Move(pointer_);
    // The second test also catches a button that is no longer held without an up seen in this
    // frame, which would leave the press stuck.
    if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) {
        pointer_.pointerCurrentRaycast = Top(pos);
        Release(pointer_, pointer_.pointerCurrentRaycast.gameObject);
        pressed_ = false;
    }
}

void EventSystem::Press(PointerEventData& data, GameObject* hit) {
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.clickCount = 1;
    data.rawPointerPress.Reset(hit);
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    if (!hit) return;
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Nothing took the pointer down, so the click handler becomes the pressed object; otherwise
    // Release would find no match and send no click.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    data.pointerPress.Reset(press);
    GameObject* drag = GetEventHandler<IDragHandler>(hit);
    data.pointerDrag.Reset(drag);
    // Sent at press time, so a handler can turn useDragThreshold off before the first Move.
    if (drag)
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        // With a threshold of 10, a press at (100, 100) begins to drag at (106, 108), exactly 10
        // away.
        bool beyond = !data.useDragThreshold || (data.position - data.pressPosition).magnitude() >= dragThreshold;
        if (!beyond) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        GameObject* press = data.pointerPress.Get();
        // The drag belongs to another object, say a scroll area around a button: the pressed one
        // gets its up now and no click later. When one object takes both, the click stays
        // possible.
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
    }
    drag = data.pointerDrag.Get();
    if (drag && data.dragging && (data.delta.x != 0.0f || data.delta.y != 0.0f))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, GameObject* hit) {
    GameObject* press = data.pointerPress.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = hit ? GetEventHandler<IPointerClickHandler>(hit) : nullptr;
    press = data.pointerPress.Get();
    // A click needs the press and the release to lead to the same object; sliding off a button
    // before letting go cancels it.
    if (press && press == clickHandler && data.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
}

std::optional<Vector2> EventSystem::ScreenPointOf(GameObject& target) {
    auto* rt = target.GetComponent<RectTransform>();
    if (!rt || target.IsDestroyed() || !target.activeInHierarchy()) return std::nullopt;
    Vector2 centre = ScreenCentre(*rt);
    Vector2 screen = Canvas::ScreenSize();
    // Written as a negated test so that NaN coordinates are rejected too. The right and top edges
    // are outside: x = 1920 on a screen 1920 wide gives no point.
    if (!(centre.x >= 0.0f && centre.y >= 0.0f && centre.x < screen.x && centre.y < screen.y)) return std::nullopt;
    return centre;
}

void EventSystem::Click(GameObject* target) {
    if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return;
    PointerEventData data;
    if (auto* rt = target->GetComponent<RectTransform>()) data.position = ScreenCentre(*rt);
    // The target is put in as the hit without a raycast, so a control that is covered or off
    // screen still gets the click.
    data.pointerCurrentRaycast.gameObject = target;
    data.pointerCurrentRaycast.screenPosition = data.position;
    Press(data, target);
    Release(data, target);
}

}  // namespace engine
