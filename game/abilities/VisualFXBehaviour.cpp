/*
 * Registers VisualFXBehaviour with the component system as an engine component.
 */
#include "game/abilities/VisualFXBehaviour.h"

HELLAS_REGISTER_COMPONENT(VisualFXBehaviour, engine::Component)
