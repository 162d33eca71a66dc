#pragma once
#include <cstdint>

namespace engine {

// The current world's clocks. Game time is scaled and capped; real time is not.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();
    static float maximumDeltaTime();
};

}  // namespace engine
