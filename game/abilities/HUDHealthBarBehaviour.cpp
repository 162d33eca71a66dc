#include "game/abilities/HUDHealthBarBehaviour.h"

HELLAS_REGISTER_COMPONENT(HUDHealthBarBehaviour, engine::Component)
