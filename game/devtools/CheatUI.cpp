#include "game/devtools/CheatUI.h"

#include "game/devtools/KelvaranMiscMenu.h"
#include "game/frame/GameSetup.h"

HELLAS_REGISTER_COMPONENT(CheatUI, engine::Component)

void CheatUI::SetupCheat() {
    if (GameSetup* setup = GameSetup::Instance()) canCheat = setup->IsTest();
    if (contentGo) contentGo->SetActive(canCheat);
    if (canCheat) {
        if (cheatGo) cheatGo->SetActive(false);
        imbalanceOn_ = KelvaranMiscMenu::IsImbalanceEnable();
    }
}
