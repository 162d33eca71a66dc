#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// The game's output size. With a window it is the window's drawable size (which the player may
// change by resizing); headless it is a remembered size, 1920 x 1080 until set, so layout and
// camera maths work the same without a window. UI canvases scale their 1920 x 1080 reference
// to it.
class Screen {
public:
    static int width();
    static int height();
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    static bool fullScreen();
    // Sizes outside 1..16384 are refused with a logged error.
    static void SetResolution(int width, int height, bool fullScreen);
};

// Levels of detail the player picks, 0 the lowest. The lowest level samples images by nearest
// pixel; the others smooth them.
class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Clamped to the known levels.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
};

}  // namespace engine
