#include "game/ui/PanelMagicShop.h"

HELLAS_REGISTER_COMPONENT(PanelMagicShop, Panel)
