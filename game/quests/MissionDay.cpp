/*
 * Registers MissionDay with the engine so that scenes can hold it.
 */
#include "game/quests/MissionDay.h"

HELLAS_REGISTER_COMPONENT(MissionDay, engine::Component)
