#pragma once
#include "engine/ui/Text.h"
#include "game/panels/Panel.h"

// The full-screen loading panel: a status line with the progress, and a countdown on game time
// after which it closes itself.
class PanelLoading : public Panel {
    HELLAS_COMPONENT(PanelLoading)
public:
    static void Reflect(engine::TypeBuilder<PanelLoading>& t) { t.Field("textProgress", &PanelLoading::textProgress); }

    engine::Handle<engine::Text> textProgress;

    using Panel::Open;
    // Progress 0; with `hideAfter` above 0 it closes itself that many seconds of game time later.
    void Open(float hideAfter);

    float ProgressValue() const { return progressValue; }
    // "LOADING 12%" for 0.125 (halves to the even neighbour); an empty line at 0 or below.
    void SetProgressValue(float value);
    std::string StatusText() const;
    void SetStatusText(const std::string& value);

    float hideCountdown = 0.0f;
    bool autoHide = false;

protected:
    void Update() override;

private:
    float progressValue = 0.0f;
};
