#include "game/units/TroopGod.h"

HELLAS_REGISTER_COMPONENT(TroopGod, Troop)
