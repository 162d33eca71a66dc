/*
 * Registers Nimbus with the engine as a component.
 */
#include "game/abilities/Nimbus.h"

HELLAS_REGISTER_COMPONENT(Nimbus, engine::Component)
