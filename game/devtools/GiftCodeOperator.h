#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/BaseItem.h"
#include "game/online/GameClientCode.h"
#include "game/online/GiftCodeItem.h"

// The staff scene's gift-code tools: verify the operator account, test-claim a code (its rewards
// are shown, nothing is granted) and create a code. Outcomes are shown in the message popup.
class GiftCodeOperator : public engine::Component {
    HELLAS_COMPONENT(GiftCodeOperator)
public:
    static void Reflect(engine::TypeBuilder<GiftCodeOperator>& t);

    // GiftCode
    std::string giftcode;
    // GiftCodeCreate
    GiftCodeItem giftCodeItem;
    // Account Verify: typed into the form or taken from the environment. No scene field, so no
    // resource file can hold them.
    std::string accountName;
    std::string authToken;
    engine::Handle<engine::Button> btnVerifyGift;
    engine::Handle<engine::Button> btnClaimGift;
    engine::Handle<engine::Button> btnCreateGift;

    // The form that staff type into; each press reads it first. The rewards are typed as the
    // servers write them: [{"00":id,"01":quantity,"02":type}, ...].
    engine::Handle<engine::InputField> inputAccountName;
    engine::Handle<engine::InputField> inputAuthToken;
    engine::Handle<engine::InputField> inputGiftCode;
    engine::Handle<engine::InputField> inputCode;
    engine::Handle<engine::InputField> inputQuantity;
    engine::Handle<engine::InputField> inputRewards;
    engine::Handle<engine::Toggle> toggleMultiClaim;
    engine::Handle<engine::Text> textStatus;

    void VerifyGift();
    void ClaimGift();
    void CreateGift();

    // The claim's and the creation's answers as the popup shows them.
    static void ShowClaimResult(GameClientCode code, const std::vector<BaseItem>& items);
    static void ShowCreateResult(GameClientCode code);
    // The typed reward list; false with `error` when it is not a list of items.
    static bool ParseRewards(const std::string& text, std::vector<BaseItem>& items, std::string& error);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool ReadForm();
    void Wire(bool add);
};
