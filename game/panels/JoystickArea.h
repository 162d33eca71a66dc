#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class CanvasScaler;
}

// The on-screen joystick of the steered troop: its value is the drag from where the pointer went
// down, over `radiusThreshold` pixels, never longer than 1; it springs back after release. With
// no drag going on, the keyboard's steering axes (arrows, WASD) move it too.
class JoystickArea : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
    HELLAS_COMPONENT(JoystickArea)
public:
    static void Reflect(engine::TypeBuilder<JoystickArea>& t);
    // A full deflection springs back to rest in 1 / ValueReturnSpeed seconds of game time.
    static constexpr float ValueReturnSpeed = 20.0f;
    static constexpr float RestReturnFactor = 10.0f;

    engine::Handle<engine::RectTransform> joystickArea;
    engine::Handle<engine::Image> joystickOuter;
    engine::Handle<engine::Image> joystickInner;
    float radiusThreshold = 100.0f;

    engine::Vector2 Value() const { return value; }
    void SetValue(engine::Vector2 v) { value = v; }
    bool IsDragging() const { return dragOrigin != engine::Vector2::zero; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

    engine::Vector2 dragOrigin;
    engine::Vector2 dragUpdate;
    engine::Handle<engine::CanvasScaler> canvasScaler;
    engine::Vector2 value;
    engine::Vector2 defaultInnerPos;
    engine::Vector2 defaultOuterPos;
};
