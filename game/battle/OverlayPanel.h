#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventHandlers.h"

// The battle's full-screen UI layer over the battlefield: a tap selects only when the topmost UI
// object under the pointer carries it, and while it is enabled a drag on it makes the camera look
// aside.
class OverlayPanel : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
    HELLAS_COMPONENT(OverlayPanel)
public:
    static void Reflect(engine::TypeBuilder<OverlayPanel>& t) { (void)t; }

    // Pointer movement since the drag began, in screen pixels; zero outside a drag.
    engine::Vector2 DeltaValue;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

protected:
    void OnDisable() override { DeltaValue = engine::Vector2::zero; }
};
