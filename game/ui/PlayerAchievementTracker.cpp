/*
 * Registers the component by name; the class adds no behaviour.
 */
#include "game/ui/PlayerAchievementTracker.h"

HELLAS_REGISTER_COMPONENT(PlayerAchievementTracker, engine::Component)
