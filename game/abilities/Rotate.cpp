/*
 * Keeps its own copy of the Euler angles, read once in Start, so Update overwrites turns made by
 * other code.
 */
#include "game/abilities/Rotate.h"

#include "engine/core/Time.h"

HELLAS_REGISTER_COMPONENT(Rotate, engine::Component)

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    angle.y += 100.0f * engine::Time::deltaTime();
    transform().SetEulerAngles(angle);
}
