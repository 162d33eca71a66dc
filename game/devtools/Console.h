#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The frame-rate overlay shown with show-log: once a second of game time it writes the last
// second's frames, the frame time, the lowest and highest so far and the average since start.
// A paused game (time scale 0) holds the last text.
class Console : public engine::Component {
    HELLAS_COMPONENT(Console)
public:
    static void Reflect(engine::TypeBuilder<Console>& t) {
        t.Field("bgFps", &Console::bgFps).Field("textFps", &Console::textFps);
    }

    static constexpr float BackgroundExtraWidth = 18.0f;
    static constexpr float BackgroundExtraHeight = 14.0f;

    engine::Handle<engine::RectTransform> bgFps;
    engine::Handle<engine::Text> textFps;
    std::int32_t curFps = 0;
    std::int32_t minFps = 0;
    std::int32_t maxFps = 0;
    std::int32_t avgFps = 0;

protected:
    // Started on each enable rather than once at wake: show-log hides and shows this object, and
    // a hidden object's routine is gone.
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine IEFps();
};
