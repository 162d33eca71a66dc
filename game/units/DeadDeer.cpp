#include "game/units/DeadDeer.h"

HELLAS_REGISTER_COMPONENT(DeadDeer, Unit)
