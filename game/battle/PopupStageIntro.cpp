/*
 * Fills the stage's story texts, and switches troop input off while the popup is enabled and on
 * again when it is disabled.
 */
#include "game/battle/PopupStageIntro.h"

#include "game/units/DynamicUnit.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"

HELLAS_REGISTER_COMPONENT(PopupStageIntro, Panel)

void PopupStageIntro::Show(const std::string& stageTitle, const std::string& introHeader, const std::string& introBody) {
    // An unset text is skipped; the popup still opens with the others.
    if (engine::Text* t = textTitle.Get()) t->SetText(stageTitle);
    if (engine::Text* t = textHeader.Get()) t->SetText(introHeader);
    if (engine::Text* t = textBody.Get()) t->SetText(introBody);
    SetActive(true);
}

// A tap on the field behind the popup must not pick a troop.
void PopupStageIntro::OnEnable() {
    Panel::OnEnable();
    if (TroopInputController* input = TroopInputController::Instance()) input->SetEnabled(false);
}

void PopupStageIntro::OnDisable() {
    Panel::OnDisable();
    // Input is switched on outright, not put back to a remembered state.
    if (TroopInputController* input = TroopInputController::Instance()) input->SetEnabled(true);
}
