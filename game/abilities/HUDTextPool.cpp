/*
 * Registers the floating text pool with the engine as a component.
 */
#include "game/abilities/HUDTextPool.h"

HELLAS_REGISTER_COMPONENT(HUDTextPool, engine::Component)
