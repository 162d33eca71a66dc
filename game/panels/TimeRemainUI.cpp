/*
 * Counts a number of seconds down on a label, one per tick of a repeating invoke. Both ways to set
 * the time end in Restart, which stores the state, schedules the ticks and runs the first one at
 * once; that tick already uses the texts, the colour threshold and the pause flag, so
 * SetChangeColor belongs before SetTimeRemain. The ticks end by themselves once the count has run
 * out. Disabling the component also ends them and drops the threshold and the fade, which must
 * then be set again.
 */
#include "game/panels/TimeRemainUI.h"

#include "engine/text/StringFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/frame/TimeManager.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(TimeRemainUI, engine::Component)

void TimeRemainUI::Reflect(engine::TypeBuilder<TimeRemainUI>& t) {
    t.Field("TimeLb", &TimeRemainUI::TimeLb)
        .Field("formatType", &TimeRemainUI::formatType)
        .Field("detailsFormat", &TimeRemainUI::detailsFormat)
        .Field("colorFormat", &TimeRemainUI::colorFormat)
        .Field("detailsWhenEndTime", &TimeRemainUI::detailsWhenEndTime)
        .Field("changeColor", &TimeRemainUI::changeColor)
        .Field("isFadeWhenChange", &TimeRemainUI::isFadeWhenChange)
        .Field("isGamePlay", &TimeRemainUI::isGamePlay);
}

// Clears the details format, so the bare time is shown; the end text and the colour text keep the
// values they have.
void TimeRemainUI::SetTimeRemain(std::int64_t seconds, TimeRemainFormatType format) { Restart(seconds, format, {}); }

void TimeRemainUI::SetTimeRemain(std::int64_t seconds, const std::string& details, const std::string& whenEndTime,
                                 TimeRemainFormatType format, const std::string& color) {
    // Set before Restart, whose immediate first tick may already need both.
    detailsWhenEndTime = whenEndTime;
    colorFormat = color;
    Restart(seconds, format, details);
}

void TimeRemainUI::Restart(std::int64_t seconds, TimeRemainFormatType format, const std::string& details) {
    // One more than shown: the first tick, at once, takes it off.
    timeRemain = seconds + 1;
    StopUpdateTimeRemain();
    formatType = format;
    detailsFormat = details;
    // Scheduled before the first tick, so that a tick that ends the count can cancel it.
    InvokeRepeating(&TimeRemainUI::UpdateTimeRemain, 1.0f, 1.0f);
    UpdateTimeRemain();
}

void TimeRemainUI::SetChangeColor(engine::Color color, std::int64_t threshold, bool fade, bool gamePlay) {
    changeColor = color;
    timeRemainChangeColor = threshold;
    isFadeWhenChange = fade;
    isGamePlay = gamePlay;
}

void TimeRemainUI::StopUpdateTimeRemain() { CancelInvoke(&TimeRemainUI::UpdateTimeRemain); }

bool TimeRemainUI::IsTicking() const { return IsInvoking(&TimeRemainUI::UpdateTimeRemain); }

void TimeRemainUI::SetActive(bool active) { gameObject()->SetActive(active); }

void TimeRemainUI::SetText(const std::string& text) {
    if (engine::Text* label = TimeLb.Get()) label->SetText(text);
}

void TimeRemainUI::SetActiveText(bool active) {
    if (engine::Text* label = TimeLb.Get()) label->gameObject()->SetActive(active);
}

void TimeRemainUI::OnDisable() {
    StopUpdateTimeRemain();
    timeRemainChangeColor = NoChangeColor;
    isFadeWhenChange = false;
}

std::string TimeRemainUI::TimeText() const {
    if (timeRemain <= 0) return "00:00:00";
    const std::int64_t hms = timeRemain % 86400;
    // Days are split off only from 86400 seconds up: 90061 gives "1d " and the text for the
    // remaining 3661 seconds. In the other format the formatter gets the whole 90061.
    if (formatType == TimeRemainFormatType::DDHHMMSS && timeRemain >= 86400)
        return engine::Format("{0}d {1}", timeRemain / 86400, TimeManager::FormatSecondsToHHMMSS(hms));
    return TimeManager::FormatSecondsToHHMMSS(timeRemain);
}

void TimeRemainUI::UpdateTimeRemain() {
    // A paused battle skips the whole tick, so neither the count nor the label changes until a
    // later tick finds the units running.
    if (isGamePlay) {
        if (UnitManager* units = UnitManager::Instance(); units && units->Pause()) return;
    }
    --timeRemain;
    engine::Text* label = TimeLb.Get();
    if (label) {
        const std::string time = TimeText();
        std::string text = time;
        if (!detailsFormat.empty()) {
            // A malformed details text makes Format throw; the label then shows the bare time and
            // the count goes on.
            try {
                text = colorFormat.empty() ? engine::Format(detailsFormat, time)
                                           : engine::Format(detailsFormat, time, colorFormat);
            } catch (const engine::FormatError&) {
                text = time;
            }
        }
        label->SetText(text);
        // With an end text the count stops at 0. Without one, or without a label, it runs one tick
        // further to -1, where the check at the end stops it.
        if (timeRemain <= 0 && !detailsWhenEndTime.empty()) {
            label->SetText(detailsWhenEndTime);
            StopUpdateTimeRemain();
        }
        if (timeRemain <= timeRemainChangeColor) {
            label->color = changeColor;
            if (isFadeWhenChange) PulseLabel(*label);
        }
    }
    if (timeRemain < 0) StopUpdateTimeRemain();
}

void TimeRemainUI::PulseLabel(engine::Text& label) {
    // Ends a pulse left from an earlier tick, so that two never work on the same label. A pulse
    // takes 0.3 + 0.4 + 0.3 = 1 second, the length of one tick.
    engine::Tweens::Kill(&label);
    engine::Handle<engine::Text> target(&label);
    // The handle is asked again on completion because the label may be destroyed while the fade
    // runs.
    engine::UiTweens::Fade(label, 0.7f, 0.4f).SetDelay(0.3f).OnComplete([target] {
        if (engine::Text* l = target.Get()) engine::UiTweens::Fade(*l, 1.0f, 0.3f);
    });
}
