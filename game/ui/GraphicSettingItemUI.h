#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"

// One graphics level of the settings popup: its button and the mark shown while it is chosen.
class GraphicSettingItemUI : public engine::Component {
    HELLAS_COMPONENT(GraphicSettingItemUI)
public:
    static void Reflect(engine::TypeBuilder<GraphicSettingItemUI>& t) {
        t.Field("selectedGo", &GraphicSettingItemUI::selectedGo).Field("button", &GraphicSettingItemUI::button);
    }

    engine::Handle<engine::GameObject> selectedGo;
    engine::Handle<engine::Button> button;

    void UpdateSelect(bool isSelected);
    bool IsSelected() const { return selectedGo && selectedGo->activeSelf(); }
};
