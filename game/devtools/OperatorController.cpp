/*
 * Registers the component under engine::Component and adds no behaviour of its own.
 */
#include "game/devtools/OperatorController.h"

HELLAS_REGISTER_COMPONENT(OperatorController, engine::Component)
