#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/data/BaseItem.h"
#include "game/online/GameClientCode.h"
#include "game/panels/Panel.h"

// Where the player types a gift code, opened from the settings. The gift-code server decides
// what a code is worth; an accepted code's items are granted and shown, anything else ends in
// the one "not found" notice.
class PanelGiftCode : public Panel {
    HELLAS_COMPONENT(PanelGiftCode)
public:
    static void Reflect(engine::TypeBuilder<PanelGiftCode>& t) {
        t.Field("inputField", &PanelGiftCode::inputField)
            .Field("btnClaim", &PanelGiftCode::btnClaim)
            .Field("textTitle", &PanelGiftCode::textTitle)
            .Field("textHint", &PanelGiftCode::textHint);
    }

    engine::Handle<engine::InputField> inputField;
    engine::Handle<engine::Button> btnClaim;
    // Written in the current language when the panel opens.
    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textHint;

    // Closes the panel, then asks the server about the typed code.
    void ClaimGiftCode();
    // The server's answer: grants and shows the items of an accepted code.
    static void HandleClaimResult(GameClientCode result, const std::vector<BaseItem>& items);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
};
