#pragma once
#include "game/panels/BasicItemUI.h"

// A reward item drawn with its small icon (map rewards, upgrade costs, prices).
class UISmallIcon : public BasicItemUI {
    HELLAS_COMPONENT(UISmallIcon)

protected:
    std::string IconPath(const BaseItem& item) const override;
};
