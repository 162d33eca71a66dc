#include "game/units/UnitEnums.h"

HELLAS_REGISTER_RECORD(TroopAnimationSet)
