/*
 * Registers the TroopAnimationSet record with the engine by way of the macro.
 */
#include "game/defs/UnitEnums.h"

HELLAS_REGISTER_RECORD(TroopAnimationSet)
