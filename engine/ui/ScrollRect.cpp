/*
 * Moves a content rectangle behind a viewport, treating each axis separately. UpdateBounds
 * measures both rectangles in the view's local space, and CalculateOffset reads those cached
 * bounds to tell how far a planned position leaves a gap at an edge, so the bounds must be fresh
 * before it is called. Drag and wheel events place the content at once, while LateUpdate runs the
 * spring and the glide, samples the drag speed and reports changes. The prev fields hold the last
 * frame's state, which serves both the speed estimate and the change test.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(ScrollRect, Component)

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

namespace {
// Axis 0 is x and 1 is y, so the same arithmetic can run for both. This overload returns a
// reference and can be assigned to.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns the distance dragged past an edge into the smaller distance shown, which nears the view's
// size but never reaches it. With a view of 100, a pull of 100 shows about 35: (1 - 1 / 1.55) *
// 100.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

// A critically damped spring toward `target`, as springy views use.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps an elasticity of zero from dividing by zero below.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target ends exactly on it with no velocity, so the spring does
    // not swing back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}
}  // namespace

void ScrollRect::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void ScrollRect::EnsureViewportMask() {
    // the viewport clips the content
    if (RectTransform* v = viewport.Get(); v && !v->GetComponent<RectMask2D>())
        v->gameObject()->AddComponent<RectMask2D>();
}

void ScrollRect::OnEnable() {
    // Forgets the last frame, so the first LateUpdate after enabling records a baseline and raises
    // no event.
    havePrev_ = false;
    EnsureViewportMask();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // The view must be up to date before its transform is used to bring the content's world
    // corners into its space.
    view->Sync();
    auto corners = c->GetWorldCorners();
    Vector2 mn{Mathf::Infinity, Mathf::Infinity}, mx{-Mathf::Infinity, -Mathf::Infinity};
    // Taking the extremes of all four corners gives an upright box even when the content is
    // rotated or scaled against the view.
    for (const Vector3& w : corners) {
        Vector3 p = view->transform().InverseTransformPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // content smaller than the view is treated as filling it, around its pivot
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 100, content of 40 and a pivot of 1, the excess of 60 all goes to the low
        // side, so the content rests against the high edge.
        float excess = At(viewBounds_.size(), axis) - (At(mx, axis) - At(mn, axis));
        if (excess > 0.0f) {
            float p = At(c->pivot, axis);
            At(mn, axis) -= excess * p;
            At(mx, axis) += excess * (1.0f - p);
        }
    }
    contentBounds_ = {mn, mx};
}

// Returns the correction that would close the gap left at an edge after moving by `delta`; zero
// means no gap. With a view of 0 to 100 and content that would span -20 to 80, the result is 20.
// Locked axes give zero, and the small tolerance stops rounding errors from waking the spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min, mx = contentBounds_.max;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = At(mn, axis) + At(delta, axis), hi = At(mx, axis) + At(delta, axis);
        float maxOffset = At(viewBounds_.max, axis) - hi;
        float minOffset = At(viewBounds_.min, axis) - lo;
        if (minOffset < -0.001f) At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f) At(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // A locked axis keeps its current position whatever the caller computed.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    float contentSize = At(contentBounds_.size(), axis), viewSize = At(viewBounds_.size(), axis);
    // Content that does not exceed the view has no range to divide by, so the answer is one end or
    // the other.
    if (contentSize <= viewSize) return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1.0f : 0.0f;
    // With a view of 0 to 100 and content from -50 to 250, this is 50 / 200 = 0.25.
    return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() { return NormalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() { return NormalizedOnAxis(1); }
Vector2 ScrollRect::normalizedPosition() { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!std::isfinite(value)) return;
    // Only Clamped limits the value; Elastic accepts one outside 0 to 1 and LateUpdate then
    // springs it back.
    if (movementType == MovementType::Clamped) value = Mathf::Clamp01(value);
    UpdateBounds();
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    // With a view starting at 0, 200 units hidden and a value of 0.25, the content's low edge
    // belongs at -50. The anchored position then moves by the difference from where that edge is
    // now.
    float contentMin = At(viewBounds_.min, axis) - value * hidden;
    Vector2 pos = c->anchoredPosition();
    float target = At(pos, axis) + contentMin - At(contentBounds_.min, axis);
    // A request for the place it is already at leaves the velocity alone; a real move stops the
    // glide on this axis.
    if (std::fabs(At(pos, axis) - target) > 0.01f) {
        At(pos, axis) = target;
        c->SetAnchoredPosition(pos);
        At(velocity_, axis) = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::ShiftContent(Vector2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    // The drag origin and the last position move along, so the next drag event does not undo the
    // shift and the speed estimate does not see a jump. The bounds are stored too, so the shift
    // alone raises no event.
    contentStartPosition_ += delta;
    prevPosition_ += delta;
    UpdateBounds();
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != 0 || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // Drags are measured from this starting point rather than event by event, so the rubber band's
    // reduction does not build up.
    pointerStartLocal_ = viewRect()->ScreenPointToLocal(data.position);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != 0 || !isActiveAndEnabled() || !content) return;
    Vector2 local = viewRect()->ScreenPointToLocal(data.position);
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content back on the edge; in Elastic the lines below then let it out again by
    // the reduced distance.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != 0) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData&, Vector2 scrollDelta) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // The wheel turned down (negative) brings up what lies further down a list or further
    // along a strip: the content rises, or moves left. A sideways turn on a list counts as down
    // for a turn to the right, and a plain turn on a strip as sideways.
    Vector2 delta{-scrollDelta.x, -scrollDelta.y};
    // On a list, a turn of 1 to the right gives delta.x = -1, hence delta.y = 1, and the content
    // rises 20 units at a sensitivity of 1.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = -delta.x;
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = -delta.y;
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity * 20.0f;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    EnsureViewportMask();
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero) && dt > 0.0f) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                float speed = At(velocity_, axis);
                // The offset is relative, so the target is the current position plus it. The
                // spring runs even without inertia.
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(velocity_, axis) = speed;
            } else if (inertia) {
                // Raising the rate to the power of dt makes the slowing independent of frame rate:
                // at 0.135, a speed of 1000 is 135 after one second.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, axis)) < 1.0f) At(velocity_, axis) = 0.0f;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the planned move rather than the present position, so Clamped content is never
            // placed past an edge.
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        Vector2 now = c->anchoredPosition();
        Vector2 v = (now - prevPosition_) / dt;
        // Blends towards the newest speed, a fifth of the way at dt = 0.02, so one uneven frame
        // does not decide the release speed.
        velocity_ = Vector2::Lerp(velocity_, v, dt * 10.0f);
    }
    Vector2 position = c->anchoredPosition();
    bool changed = !havePrev_ || position != prevPosition_ || viewBounds_.min != prevViewBounds_.min ||
                   viewBounds_.max != prevViewBounds_.max || contentBounds_.min != prevContentBounds_.min ||
                   contentBounds_.max != prevContentBounds_.max;
    if (changed && havePrev_) onValueChanged.Invoke(normalizedPosition());
    // Read again after the event, because a listener may have moved the content; that move is not
    // reported on the next frame.
    prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    havePrev_ = true;
}

}  // namespace engine
