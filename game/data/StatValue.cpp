#include "game/data/StatValue.h"

HELLAS_REGISTER_RECORD(StatValue)
