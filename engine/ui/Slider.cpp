/*
 * Keeps a value within its range and mirrors it in the anchors of the fill and handle. Pointer
 * input becomes a fraction of the track, then a value, and goes through the same Set as calls from
 * code, which clamps, stores, redraws and then notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Slider, Selectable)

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The stored value may lie outside the range, so it is corrected here without raising the
    // event.
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits may be given in either order, and a value that is not finite becomes the lower
    // one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = static_cast<float>(std::round(v));
    return v;
}

void Slider::Set(float v, bool notify) {
    float clamped = Clamp(v);
    // The comparison uses the clamped value, so pushing further past an end raises no more events.
    if (clamped == value_) return;
    // Stored and drawn before the event, so listeners that read the slider see the new value.
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (maxValue == minValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(v))); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    // Writes only the anchor component along the slider, leaving the cross axis as laid out.
    auto set = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
        // At a fraction of 0.25 a reversed fill spans 0.75 to 1 and the handle sits at 0.75.
        if (reversed()) {
            set(mn, 1.0f - n);
            set(mx, 1.0f);
        } else {
            set(mn, 0.0f);
            set(mx, n);
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
        fill->Sync();
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
        float at = reversed() ? 1.0f - n : n;
        set(mn, at);
        set(mx, at);
        handle->anchorMin = mn;
        handle->anchorMax = mx;
        handle->Sync();
    }
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
    // the fill's parent is the track the value runs along; the slider itself without a fill
    RectTransform* track = nullptr;
    if (RectTransform* fill = fillRect.Get()) track = fill->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Rect r = track->rect();
    Vector2 local = track->ScreenPointToLocal(data.position);
    float n = horizontal() ? Mathf::InverseLerp(r.xMin(), r.xMax(), local.x) : Mathf::InverseLerp(r.yMin(), r.yMax(), local.y);
    // On a right-to-left track 200 wide, a pointer 50 from the left gives 0.25, flipped to 0.75; a
    // range of 0 to 10 then yields 7.5.
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // The base method returns quietly when the control is not usable, so the check is repeated
    // before the value jumps to the pointer.
    if (IsInteractable()) UpdateFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    // Checked on each event, so a slider switched off during a drag stops following the pointer.
    if (IsInteractable()) UpdateFromPointer(data);
}

// Without the threshold, the handle follows small movements from the start.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine
