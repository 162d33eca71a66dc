/*
 * Registers the joystick component and exposes its drag radius to reflection.
 */
#include "game/ui/JoystickArea.h"

HELLAS_REGISTER_COMPONENT(JoystickArea, engine::Component)

void JoystickArea::Reflect(engine::TypeBuilder<JoystickArea>& t) {
    t.Field("radiusThreshold", &JoystickArea::radiusThreshold);
}
