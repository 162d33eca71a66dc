#include "game/ui/MenuUIController.h"

HELLAS_REGISTER_COMPONENT(MenuUIController, engine::Component)
