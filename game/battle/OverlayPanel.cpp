#include "game/battle/OverlayPanel.h"

#include "game/battle/SlingCamera.h"

HELLAS_REGISTER_COMPONENT(OverlayPanel, engine::Component)

void OverlayPanel::OnBeginDrag(engine::PointerEventData&) { DeltaValue = engine::Vector2::zero; }

void OverlayPanel::OnDrag(engine::PointerEventData& data) {
    // The camera turns the surface off while nothing is steered; a drag then looks nowhere.
    if (!isActiveAndEnabled()) return;
    DeltaValue = DeltaValue + data.delta;
}

void OverlayPanel::OnEndDrag(engine::PointerEventData&) { DeltaValue = engine::Vector2::zero; }

void OverlayPanel::OnScroll(engine::PointerEventData& data, engine::Vector2 scrollDelta) {
    SlingCamera* sling = SlingCamera::Instance();
    if (engine::ScrollRect* strip = sling ? sling->scrollRect.Get() : nullptr) strip->OnScroll(data, scrollDelta);
}
