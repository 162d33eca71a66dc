/*
 * Replaces the icon path of the base cell and inherits the rest.
 */
#include "game/ui/UISmallIcon.h"

#include "game/frame/PathObjectConstants.h"

HELLAS_REGISTER_COMPONENT(UISmallIcon, BasicItemUI)

std::string UISmallIcon::IconPath(const BaseItem& item) const { return PathObjectConstants::SmallIcon(item); }
