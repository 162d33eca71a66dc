#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIGraph.h"

namespace engine {

class GameObject;

// One pointer's state as the event system hands it to handlers. Positions are screen pixels
// from the bottom-left. The mouse's left button is pointer 0, like the first touch.
struct PointerEventData {
    int pointerId = 0;
    int button = 0;
    Vector2 position;
    Vector2 delta;          // since the last event of this pointer
    Vector2 pressPosition;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Handle<GameObject> pointerPress;  // the object that took the press
    Handle<GameObject> pointerDrag;   // the object that takes the drag
    Handle<GameObject> rawPointerPress;

    void Use() { used = true; }
};

// Components receive pointer events by implementing these next to Component.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data, Vector2 scrollDelta) = 0;
};

}  // namespace engine
