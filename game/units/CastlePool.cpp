#include "game/units/CastlePool.h"

HELLAS_REGISTER_COMPONENT(CastlePool, engine::Component)
