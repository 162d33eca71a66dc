#include "game/abilities/HUDTextBehaviour.h"

HELLAS_REGISTER_COMPONENT(HUDTextBehaviour, engine::Component)
