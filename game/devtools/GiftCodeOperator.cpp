/*
 * Drives the gift code form: verify the operator account, claim a code as a test, or create a new
 * one. Each press runs ReadForm first and sends nothing if that fails. Verify reports on the
 * form's status line, while claim and create answer through the game's message popup. Their result
 * handlers are static and find the popup through the panel controller, so they use no state of
 * this component.
 */
#include "game/devtools/GiftCodeOperator.h"

#include <exception>

#include "engine/reflect/Serializer.h"
#include "game/devtools/OperatorForm.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/online/GameClientService.h"
#include "game/online/OperatorService.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"

HELLAS_REGISTER_COMPONENT(GiftCodeOperator, engine::Component)

void GiftCodeOperator::Reflect(engine::TypeBuilder<GiftCodeOperator>& t) {
    t.Field("giftcode", &GiftCodeOperator::giftcode)
        .Field("giftCodeItem", &GiftCodeOperator::giftCodeItem)
        .Field("btnVerifyGift", &GiftCodeOperator::btnVerifyGift)
        .Field("btnClaimGift", &GiftCodeOperator::btnClaimGift)
        .Field("btnCreateGift", &GiftCodeOperator::btnCreateGift)
        .Field("inputAccountName", &GiftCodeOperator::inputAccountName)
        .Field("inputAuthToken", &GiftCodeOperator::inputAuthToken)
        .Field("inputGiftCode", &GiftCodeOperator::inputGiftCode)
        .Field("inputCode", &GiftCodeOperator::inputCode)
        .Field("inputQuantity", &GiftCodeOperator::inputQuantity)
        .Field("inputRewards", &GiftCodeOperator::inputRewards)
        .Field("toggleMultiClaim", &GiftCodeOperator::toggleMultiClaim)
        .Field("textStatus", &GiftCodeOperator::textStatus);
}

// Fills the account before wiring the buttons, so the first press already has it.
void GiftCodeOperator::Start() {
    OperatorForm::FillFromEnvironment(accountName, authToken);
    Wire(true);
}

void GiftCodeOperator::OnDestroy() { Wire(false); }

// Start and OnDestroy both come through here, so the buttons unhooked are the same ones that were
// hooked up.
void GiftCodeOperator::Wire(bool add) {
    OperatorForm::Wire(this,
                       {{&btnVerifyGift, &GiftCodeOperator::VerifyGift},
                        {&btnClaimGift, &GiftCodeOperator::ClaimGift},
                        {&btnCreateGift, &GiftCodeOperator::CreateGift}},
                       add);
}

// Reads a JSON array of item objects. `items` is replaced only when every entry has been read, and
// `error` is set only on failure. An empty array is valid and gives no rewards, while [5] fails
// with "the rewards are not a list of items: an item is not an object".
bool GiftCodeOperator::ParseRewards(const std::string& text, std::vector<BaseItem>& items, std::string& error) {
    try {
        const engine::Json list = engine::JsonRecord::Parse(text, "rewards");
        if (!list.is_array()) throw std::runtime_error("not a list of items");
        std::vector<BaseItem> read;
        for (const engine::Json& entry : list) {
            if (!entry.is_object()) throw std::runtime_error("an item is not an object");
            BaseItem item;
            engine::JsonRecord::FromJson(entry, item, "rewards");
            read.push_back(item);
        }
        items = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = std::string("the rewards are not a list of items: ") + e.what();
        return false;
    }
}

// Works on a copy of `giftCodeItem` and stores it at the end, so a bad quantity or reward text
// leaves the item as it was. The account and `giftcode` are taken before the checks and keep their
// new values even then.
bool GiftCodeOperator::ReadForm() {
    OperatorForm::Take(inputAccountName, accountName, OperatorForm::kAccountVariable);
    OperatorForm::Take(inputAuthToken, authToken, OperatorForm::kTokenVariable);
    if (const engine::InputField* field = inputGiftCode.Get()) giftcode = field->text();
    GiftCodeItem typed = giftCodeItem;
    std::string error;
    std::int64_t quantity = typed.Quantity();
    bool read = OperatorForm::ReadInteger(inputQuantity, "quantity", quantity, error);
    // Rewards are parsed only after the quantity has been read, so the message shown is about the
    // first problem. An empty rewards field keeps the rewards already set instead of clearing
    // them.
    if (read)
        if (const engine::InputField* rewards = inputRewards.Get(); rewards && !rewards->text().empty())
            read = ParseRewards(rewards->text(), typed.data, error);
    if (!read) {
        OperatorForm::Show(textStatus, "[Operator] " + error, true);
        return false;
    }
    typed.SetQuantity(quantity);
    // A field or toggle that is not set in the scene keeps the item's present value.
    if (const engine::InputField* code = inputCode.Get()) typed.SetCode(code->text());
    if (const engine::Toggle* multi = toggleMultiClaim.Get()) typed.SetIsMultiClaim(multi->isOn());
    giftCodeItem = std::move(typed);
    return true;
}

void GiftCodeOperator::VerifyGift() {
    if (!ReadForm()) return;
    engine::Handle<GiftCodeOperator> self(this);
    OperatorService::Instance().VerifyGiftCodeOperator(accountName, authToken, true, [self](GameClientCode code) {
        // The form may be gone when the reply comes, so the handle is checked before its status
        // line is used.
        if (GiftCodeOperator* tool = self.Get()) OperatorForm::ShowOutcome(tool->textStatus, "Verify", code);
    });
}

// Claims `giftcode`, the code typed for testing, and not the one inside `giftCodeItem`. The
// quantity and rewards are not sent, but a mistake in them still stops the press in ReadForm.
void GiftCodeOperator::ClaimGift() {
    if (!ReadForm()) return;
    GameSetup* setup = GameSetup::Instance();
    // Without a GameSetup in the scene the game id is sent as 0. This component goes along as a
    // handle because the static callback carries no object.
    GameClientService::Instance().ClaimGiftCode(giftcode, setup ? setup->GameId() : 0, true,
                                                &GiftCodeOperator::ShowClaimResult, engine::Handle<engine::Object>(this));
}

// Sends the item that ReadForm has just stored, so what is created matches the form at the moment
// of the press.
void GiftCodeOperator::CreateGift() {
    if (!ReadForm()) return;
    OperatorService::Instance().CreateGiftCode(accountName, authToken, giftCodeItem, true,
                                               &GiftCodeOperator::ShowCreateResult);
}

void GiftCodeOperator::ShowClaimResult(GameClientCode code, const std::vector<BaseItem>& items) {
    PanelController* panels = PanelController::Instance();
    PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
    // With no panel controller or no popup the result is dropped without a message.
    if (!popup) return;
    // a test claim only shows what the code is worth: nothing goes into the record
    if (code == GameClientCode::SUCCESS)
        popup->Open(GameLocalize::GetText("ui/rewards_name"), "", ListBaseItem(items), GameLocalize::GetText("CLAIM"));
    else
        popup->Open(GameLocalize::GetText("ui/notice"), GameLocalize::GetText("ui/notife_error"));
}

void GiftCodeOperator::ShowCreateResult(GameClientCode code) {
    PanelController* panels = PanelController::Instance();
    PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
    if (!popup) return;
    // One popup serves both outcomes and only the text differs: any code other than SUCCESS shows
    // the same general error.
    popup->Open(GameLocalize::GetText("ui/notice"),
                GameLocalize::GetText(code == GameClientCode::SUCCESS ? "ui/transaction_success" : "ui/notife_error"));
}
