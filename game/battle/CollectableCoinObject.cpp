/*
 * Registers the Olympus coin as a component derived from VisualFXBehaviour.
 */
#include "game/battle/CollectableCoinObject.h"

HELLAS_REGISTER_COMPONENT(CollectableCoinObject, VisualFXBehaviour)
