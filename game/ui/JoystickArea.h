#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"

// The on-screen joystick of the steered troop: its value is the drag from where the pointer went
// down, over `radiusThreshold` pixels, never longer than 1; it springs back after release.
class JoystickArea : public engine::Component {
    HELLAS_COMPONENT(JoystickArea)
public:
    static void Reflect(engine::TypeBuilder<JoystickArea>& t);

    float radiusThreshold = 100.0f;

    engine::Vector2 Value() const { return value; }
    void SetValue(engine::Vector2 v) { value = v; }

protected:
    engine::Vector2 value;
};
