#include "game/ui/MenuUIController.h"

#include "game/data/DataUtility.h"
#include "game/ui/PanelController.h"
#include "game/ui/PopupMessage.h"

HELLAS_REGISTER_COMPONENT(MenuUIController, engine::Component)

void MenuUIController::Update() {
    // The record is loaded by whatever reads it first; the notice waits for that.
    if (noticeChecked_ || !DataUtility::LoadedRoammingData()) return;
    noticeChecked_ = true;
    PanelController* panels = PanelController::Instance();
    PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
    // Without a popup the notice stays for a menu that has one; standard error has it anyway.
    if (!popup) return;
    if (auto notice = DataUtility::TakeSaveFileNotice()) popup->Open(notice->title, notice->message);
}
