#include "game/units/Castle.h"

HELLAS_REGISTER_COMPONENT(Castle, Unit)
