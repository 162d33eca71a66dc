/*
 * Switches a graphics level's selection mark on or off as told.
 */
#include "game/ui/GraphicSettingItemUI.h"

HELLAS_REGISTER_COMPONENT(GraphicSettingItemUI, engine::Component)

void GraphicSettingItemUI::UpdateSelect(bool isSelected) {
    if (engine::GameObject* mark = selectedGo.Get()) mark->SetActive(isSelected);
}
