#include "game/battle/OverlayPanel.h"

HELLAS_REGISTER_COMPONENT(OverlayPanel, engine::Component)

void OverlayPanel::OnBeginDrag(engine::PointerEventData&) { DeltaValue = engine::Vector2::zero; }

void OverlayPanel::OnDrag(engine::PointerEventData& data) {
    // The camera turns the surface off while nothing is steered; a drag then looks nowhere.
    if (!isActiveAndEnabled()) return;
    DeltaValue = DeltaValue + data.delta;
}

void OverlayPanel::OnEndDrag(engine::PointerEventData&) { DeltaValue = engine::Vector2::zero; }

