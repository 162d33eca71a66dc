#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "game/panels/Panel.h"

// The story text shown at the start of a campaign stage; the units wait while it is up.
class PopupStageIntro : public Panel {
    HELLAS_COMPONENT(PopupStageIntro)
public:
    static void Reflect(engine::TypeBuilder<PopupStageIntro>& t) {
        t.Field("textTitle", &PopupStageIntro::textTitle)
            .Field("textHeader", &PopupStageIntro::textHeader)
            .Field("textBody", &PopupStageIntro::textBody);
    }
    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textHeader;
    engine::Handle<engine::Text> textBody;

    // Writes the three texts and activates the popup.
    void Show(const std::string& stageTitle, const std::string& introHeader, const std::string& introBody);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
