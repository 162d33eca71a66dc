#include "game/units/TroopPool.h"

HELLAS_REGISTER_COMPONENT(TroopPool, engine::Component)
