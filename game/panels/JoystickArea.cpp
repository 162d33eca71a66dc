/*
 * Turns a pointer drag, or the keyboard axes when there is none, into a steering value and moves
 * the ring and knob to match. The pointer handlers record where the press began and where it is
 * now; OnDrag derives the value from those two points, and Update places the images from them. A
 * zero dragOrigin means no drag, which is the state release and disabling return to. Update then
 * lets the keys set the value or winds it down, and eases both images home.
 */
#include "game/panels/JoystickArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasScaler.h"

HELLAS_REGISTER_COMPONENT(JoystickArea, engine::Component)

void JoystickArea::Reflect(engine::TypeBuilder<JoystickArea>& t) {
    t.Field("joystickArea", &JoystickArea::joystickArea)
        .Field("joystickOuter", &JoystickArea::joystickOuter)
        .Field("joystickInner", &JoystickArea::joystickInner)
        .Field("radiusThreshold", &JoystickArea::radiusThreshold);
}

void JoystickArea::Start() {
    // The ring and the knob move under the pointer; they must not steal the area's drag.
    if (engine::Image* ring = joystickOuter.Get()) {
        ring->raycastTarget = false;
        const engine::Vector3 p = ring->transform().localPosition();
        // Home is kept in local coordinates, so it still fits if the parent moves; the drag places
        // the images in world coordinates instead.
        defaultOuterPos = {p.x, p.y};
    }
    if (engine::Image* knob = joystickInner.Get()) {
        knob->raycastTarget = false;
        const engine::Vector3 p = knob->transform().localPosition();
        defaultInnerPos = {p.x, p.y};
    }
    canvasScaler.Reset(GetComponentInParent<engine::CanvasScaler>());
}

// With both points equal the ring and knob jump to the pointer, but the value stays as it was
// until the first OnDrag.
void JoystickArea::OnPointerDown(engine::PointerEventData& data) { dragOrigin = dragUpdate = data.position; }

void JoystickArea::OnDrag(engine::PointerEventData& data) {
    // A drag that began elsewhere (off the area) has no origin to measure from.
    if (!IsDragging()) return;
    dragUpdate = data.position;
    // A threshold of 0 or below would make the division meaningless, so 1 stands in for it. At
    // 100, a drag of (30, 40) gives (0.3, 0.4), and one of (300, 400) is cut to (0.6, 0.8).
    const float radius = radiusThreshold > 0.0f ? radiusThreshold : 1.0f;
    value = engine::Vector2::ClampMagnitude((dragUpdate - dragOrigin) / radius, 1.0f);
}

// The value is not cleared here; Update winds it down over the next frames.
void JoystickArea::OnPointerUp(engine::PointerEventData&) { dragOrigin = dragUpdate = engine::Vector2::zero; }

void JoystickArea::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Image* ring = joystickOuter.Get();
    engine::Image* knob = joystickInner.Get();
    if (IsDragging()) {
        // UI world positions are screen pixels, so the pointer's point is placed as it is.
        const engine::Vector2 offset = dragUpdate - dragOrigin;
        // The angle is turned back into a unit direction below. With no offset the distance is 0,
        // so the knob sits on the origin whatever the angle.
        const float angle = engine::Vector2::SignedAngle(engine::Vector2::right, offset) * engine::Mathf::Deg2Rad;
        const engine::Vector2 u{std::cos(angle), std::sin(angle)};
        const engine::Vector2 knobAt = dragOrigin + u * std::min(offset.magnitude(), radiusThreshold);
        if (knob) {
            const float z = knob->transform().position().z;
            knob->transform().SetPosition({knobAt.x, knobAt.y, z});
        }
        if (ring) {
            const float z = ring->transform().position().z;
            ring->transform().SetPosition({dragOrigin.x, dragOrigin.y, z});
        }
        return;
    }
    // Two axes held at 1 would give a length of about 1.41; the clamp makes that about (0.71,
    // 0.71), so diagonals steer no harder than straight lines.
    const engine::Vector2 keys = engine::Vector2::ClampMagnitude(
        {engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical")}, 1.0f);
    // Held keys replace the value at once. Without them it shrinks by 20 * dt: at dt 0.02 a full
    // deflection goes 1, 0.6, 0.2, 0.
    if (keys != engine::Vector2::zero) value = keys;
    else if (value != engine::Vector2::zero)
        value = engine::Vector2::MoveTowards(value, engine::Vector2::zero, ValueReturnSpeed * dt);
    auto rest = [&](engine::Image* image, engine::Vector2 home) {
        if (!image) return;
        const engine::Vector3 p = image->transform().localPosition();
        // Each frame covers a share of the distance left, a fifth at dt 0.02, so the images slow
        // down as they near home.
        const engine::Vector2 next = engine::Vector2::Lerp({p.x, p.y}, home, RestReturnFactor * dt);
        image->transform().SetLocalPosition({next.x, next.y, p.z});
    };
    rest(knob, defaultInnerPos);
    rest(ring, defaultOuterPos);
}

// The value goes to zero at once, because a disabled joystick has no Update to wind it down.
void JoystickArea::OnDisable() {
    dragOrigin = dragUpdate = value = engine::Vector2::zero;
}
