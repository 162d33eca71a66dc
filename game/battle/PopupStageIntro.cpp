#include "game/battle/PopupStageIntro.h"

HELLAS_REGISTER_COMPONENT(PopupStageIntro, Panel)

void PopupStageIntro::Show(const std::string& stageTitle, const std::string& introHeader, const std::string& introBody) {
    if (engine::Text* t = textTitle.Get()) t->SetText(stageTitle);
    if (engine::Text* t = textHeader.Get()) t->SetText(introHeader);
    if (engine::Text* t = textBody.Get()) t->SetText(introBody);
    SetActive(true);
}
