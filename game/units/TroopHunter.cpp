#include "game/units/TroopHunter.h"

HELLAS_REGISTER_COMPONENT(TroopHunter, Troop)
