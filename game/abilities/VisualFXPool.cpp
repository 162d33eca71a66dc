/*
 * Registers the visual effect pool as an engine component.
 */
#include "game/abilities/VisualFXPool.h"

HELLAS_REGISTER_COMPONENT(VisualFXPool, engine::Component)
