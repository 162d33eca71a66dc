/*
 * Registers an empty component type, without fields or behaviour.
 */
#include "game/abilities/Fervor.h"

HELLAS_REGISTER_COMPONENT(Fervor, engine::Component)
