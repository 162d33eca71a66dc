#include "game/units/DeadDeerPool.h"

HELLAS_REGISTER_COMPONENT(DeadDeerPool, engine::Component)
