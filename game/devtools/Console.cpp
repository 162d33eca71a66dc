/*
 * Samples the frame counter once per second of game time and turns the difference into the
 * current, lowest, highest and average rate. The routine started on enable does the sampling and
 * writes the text, while Update keeps the background fitted to it.
 */
#include "game/devtools/Console.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/text/StringFormat.h"

HELLAS_REGISTER_COMPONENT(Console, engine::Component)

void Console::OnEnable() { StartCoroutine(IEFps()); }

engine::Routine Console::IEFps() {
    std::uint64_t lastFrame = engine::Time::frameCount();
    // Starts at the largest int so that the first sample replaces it.
    minFps = std::numeric_limits<std::int32_t>::max();
    co_await engine::WaitForSeconds(1.0);
    while (true) {
        const std::uint64_t frame = engine::Time::frameCount();
        curFps = static_cast<std::int32_t>(frame - lastFrame);
        minFps = std::min(minFps, curFps);
        maxFps = std::max(maxFps, curFps);
        const double since = engine::Time::time();
        // Total frames over total game time, so 3000 frames at 60 s give 50; the guard avoids
        // dividing by zero.
        avgFps = since > 0.0 ? static_cast<std::int32_t>(std::lround(static_cast<double>(frame) / since)) : 0;
        lastFrame = frame;
        const float ms = curFps > 0 ? 1000.0f / static_cast<float>(curFps) : 0.0f;
        if (engine::Text* text = textFps.Get())
            text->SetText(engine::Format("{0} FPS ({1:0.0} ms) from {2}~{3} AVG {4}", curFps, ms, minFps, maxFps, avgFps));
        co_await engine::WaitForSeconds(1.0);
    }
}

void Console::Update() {
    engine::Text* text = textFps.Get();
    engine::RectTransform* bg = bgFps.Get();
    if (text && bg)
        bg->sizeDelta = {text->preferredWidth() + BackgroundExtraWidth, text->preferredHeight() + BackgroundExtraHeight};
}
