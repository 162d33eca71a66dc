/*
 * Registers the health bar pool with the engine as a component.
 */
#include "game/abilities/HUDHealthBarPool.h"

HELLAS_REGISTER_COMPONENT(HUDHealthBarPool, engine::Component)
