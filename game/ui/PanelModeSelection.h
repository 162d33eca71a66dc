#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/Panel.h"

// The mode choice: campaign, Olympus and Hell, each with its status line, and the counts of
// stages won per difficulty.
class PanelModeSelection : public Panel {
    HELLAS_COMPONENT(PanelModeSelection)
public:
    static void Reflect(engine::TypeBuilder<PanelModeSelection>& t) {
        t.Field("modeButtons", &PanelModeSelection::modeButtons)
            .Field("easyStageLb", &PanelModeSelection::easyStageLb)
            .Field("normalStageLb", &PanelModeSelection::normalStageLb)
            .Field("hardStageLb", &PanelModeSelection::hardStageLb);
    }

    // The campaign's stage count, which its progress is a share of.
    static constexpr int CampaignStages = 53;

    // 0 campaign, 1 Olympus, 2 Hell.
    std::vector<engine::Handle<engine::Button>> modeButtons;
    engine::Handle<engine::Text> easyStageLb;
    engine::Handle<engine::Text> normalStageLb;
    engine::Handle<engine::Text> hardStageLb;

    // "{0} {1}": the value and the plural term's text when it is above 1, else the singular's.
    static std::string GetTranslatedValue(std::int64_t value, const std::string& singular, const std::string& plural);

    // The mode buttons' work: the campaign map, the Olympus panel, a Hell run.
    void OpenCampaign();
    void OpenOlympus();
    void PlayHell();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetStatus(std::size_t button, const std::string& text);
};
