#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

enum class TimeRemainFormatType : std::int32_t { HHMMSS = 0, DDHHMMSS = 1 };

// A countdown label that counts by itself: given seconds once, it loses one per tick of scaled
// game time and never rereads a clock, so the speed toggle and the pause act on it.
class TimeRemainUI : public engine::Component {
    HELLAS_COMPONENT(TimeRemainUI)
public:
    static void Reflect(engine::TypeBuilder<TimeRemainUI>& t);
    static constexpr std::int64_t NoChangeColor = -10;

    engine::Handle<engine::Text> TimeLb;

    void SetTimeRemain(std::int64_t seconds, TimeRemainFormatType format);
    // {0} of `details` is the time text, {1} the colour text.
    void SetTimeRemain(std::int64_t seconds, const std::string& details, const std::string& whenEndTime,
                       TimeRemainFormatType format, const std::string& color);
    // The label turns `color` from `threshold` seconds left; `gamePlay` holds the count while the
    // battle's units are paused.
    void SetChangeColor(engine::Color color, std::int64_t threshold, bool fade, bool gamePlay);
    void StopUpdateTimeRemain();
    void SetActive(bool active);
    void SetText(const std::string& text);
    void SetActiveText(bool active);

    std::int64_t TimeRemain() const { return timeRemain; }
    bool IsTicking() const;

protected:
    void OnDisable() override;

private:
    void Restart(std::int64_t seconds, TimeRemainFormatType format, const std::string& details);
    void UpdateTimeRemain();
    std::string TimeText() const;
    void PulseLabel(engine::Text& label);

    std::int64_t timeRemain = 0;
    TimeRemainFormatType formatType = TimeRemainFormatType::HHMMSS;
    std::string detailsFormat;
    std::string colorFormat;
    std::string detailsWhenEndTime;
    engine::Color changeColor = engine::Color::red;
    bool isFadeWhenChange = false;
    bool isGamePlay = false;
    std::int64_t timeRemainChangeColor = NoChangeColor;
};
