#include "game/battle/OverlayPanel.h"

HELLAS_REGISTER_COMPONENT(OverlayPanel, engine::Component)
