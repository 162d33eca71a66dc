/*
 * Carries a typed gift code from the input field to the server and pays out the answer. The claim
 * button leads to ClaimGiftCode, which closes the panel and sends the code from the close
 * callback. The answer arrives in the static HandleClaimResult, which uses no panel state and
 * reports through the shared popup.
 */
#include "game/ui/PanelGiftCode.h"

#include <string>

#include "game/data/DataUtility.h"
#include "game/data/ItemCheck.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameClientService.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"

HELLAS_REGISTER_COMPONENT(PanelGiftCode, Panel)

void PanelGiftCode::Start() {
    if (engine::Button* claim = btnClaim.Get())
        claim->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PanelGiftCode::ClaimGiftCode));
}

void PanelGiftCode::OnDestroy() {
    // Must name the same object and method as the binding in Start, or the listener would not be
    // matched.
    if (engine::Button* claim = btnClaim.Get())
        claim->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &PanelGiftCode::ClaimGiftCode));
}

void PanelGiftCode::OnEnable() {
    Panel::OnEnable();
    // Clears the code left from the previous opening; ClaimGiftCode leaves it in the field.
    if (engine::InputField* field = inputField.Get()) field->SetText("");
    if (engine::Text* title = textTitle.Get()) title->SetText(GameLocalize::GetText("ui/gift_code_title"));
    if (engine::Text* hint = textHint.Get()) hint->SetText(GameLocalize::GetText("ui/gift_code_hint"));
    if (engine::Button* claim = btnClaim.Get())
        if (engine::Text* caption = claim->caption()) caption->SetText(GameLocalize::GetText("CLAIM"));
}

void PanelGiftCode::ClaimGiftCode() {
    engine::Handle<PanelGiftCode> self(this);
    // The callback holds a handle rather than `this`: if the panel is destroyed before it runs, no
    // request is sent.
    Close([self] {
        PanelGiftCode* panel = self.Get();
        if (!panel) return;
        const std::string code = panel->inputField ? panel->inputField->text() : std::string();
        GameSetup* setup = GameSetup::Instance();
        GameClientService::Instance().ClaimGiftCode(code, setup ? setup->GameId() : 0, true, &PanelGiftCode::HandleClaimResult,
                                                    engine::Handle<engine::Object>(panel));
    });
}

void PanelGiftCode::HandleClaimResult(GameClientCode result, const std::vector<BaseItem>& items) {
    PanelController* panels = PanelController::Instance();
    PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
    // Every result but SUCCESS ends here with nothing granted.
    if (result != GameClientCode::SUCCESS) {
        if (popup) popup->Open(GameLocalize::GetText("ui/notice"), GameLocalize::GetText("ui/gift_code_not_found"));
        return;
    }
    // the server says what a code is worth, but an item the game cannot hold is never granted
    const std::vector<BaseItem> granted = ItemCheck::Grantable(items, "claim-gift");
    // Granting does not depend on the popup: without one the items are still paid, just not shown.
    // The popup lists the filtered items, so it matches what was paid.
    DataUtility::AddData(granted, std::string(AnalyticsConstants::test), true);
    if (popup)
        popup->Open(GameLocalize::GetText("ui/rewards_name"), "", ListBaseItem(granted), GameLocalize::GetText("CLAIM"));
}
