/*
 * Registers the battle HUD controller with the engine as a component.
 */
#include "game/battle/BattlefieldUIController.h"

HELLAS_REGISTER_COMPONENT(BattlefieldUIController, engine::Component)
