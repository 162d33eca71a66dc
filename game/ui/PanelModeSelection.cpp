#include "game/ui/PanelModeSelection.h"

#include "game/frame/GameLocalize.h"

HELLAS_REGISTER_COMPONENT(PanelModeSelection, Panel)

std::string PanelModeSelection::GetTranslatedValue(std::int64_t value, const std::string& singular,
                                                   const std::string& plural) {
    return std::to_string(value) + " " + GameLocalize::GetText(value > 1 ? plural : singular);
}

void PanelModeSelection::Awake() { Panel::Awake(); }
void PanelModeSelection::OnEnable() { Panel::OnEnable(); }
