#pragma once
#include "game/panels/Panel.h"

// The magic book shop; its object is inactive while it is closed.
class PanelMagicShop : public Panel {
    HELLAS_COMPONENT(PanelMagicShop)
};
