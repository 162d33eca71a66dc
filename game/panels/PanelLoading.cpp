/*
 * Shows loading progress as a line of text and closes the panel when its countdown runs out. Open
 * resets the progress and sets the countdown before the base class shows the panel, and Update
 * does the counting.
 */
#include "game/panels/PanelLoading.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/text/StringFormat.h"
#include "game/frame/GameLocalize.h"

HELLAS_REGISTER_COMPONENT(PanelLoading, Panel)

void PanelLoading::Open(float hideAfter) {
    SetProgressValue(0.0f);
    hideCountdown = hideAfter;
    // A time of 0 or below also switches off a countdown left from an earlier opening.
    autoHide = hideAfter > 0.0f;
    Panel::Open();
}

void PanelLoading::SetProgressValue(float value) {
    progressValue = value;
    if (value > 0.0f) {
        // The default rounding mode sends halves to the even neighbour.
        const auto percent = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(value) * 100.0));
        SetStatusText(engine::Format("{0} {1}%", GameLocalize::GetText("LOADING"), percent));
    } else {
        SetStatusText("");
    }
}

std::string PanelLoading::StatusText() const { return textProgress ? textProgress->text : std::string(); }

void PanelLoading::SetStatusText(const std::string& value) {
    if (engine::Text* text = textProgress.Get()) text->SetText(value);
}

void PanelLoading::Update() {
    if (!autoHide) return;
    if (hideCountdown > 0.0f) {
        hideCountdown -= engine::Time::deltaTime();
        return;
    }
    // Cleared before closing, so the following frames don't start the hide animation again.
    autoHide = false;
    Close();
}
