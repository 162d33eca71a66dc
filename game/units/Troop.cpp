#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(Troop, Unit)
