#include "game/battle/BattlefieldController.h"

HELLAS_REGISTER_COMPONENT(BattlefieldController, engine::Component)
