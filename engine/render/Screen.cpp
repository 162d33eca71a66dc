/*
 * Answers questions about the output's size and mode, and holds the quality level. Each call looks
 * up the current device: a real one answers for itself, while under the null device, whose own
 * size is 0 x 0, a stored size and mode stand in.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
struct Headless {
    int width = 1920;
    int height = 1080;
    bool fullScreen = false;
};
Headless& Stored() {
    static Headless h;
    return h;
}
int& Quality() {
    static int q = 2;
    return q;
}
}  // namespace

int Screen::width() {
    RenderDevice& d = RenderDevice::Current();
    return d.isNull() ? Stored().width : d.width();
}

int Screen::height() {
    RenderDevice& d = RenderDevice::Current();
    return d.isNull() ? Stored().height : d.height();
}

bool Screen::fullScreen() {
    RenderDevice& d = RenderDevice::Current();
    return d.isNull() ? Stored().fullScreen : d.fullScreen();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Checked before the device is looked up, so headless runs refuse the same sizes: 0 x 1080
    // logs an error and changes nothing.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Debug::LogError("Screen.SetResolution: " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not a usable size; the screen stays as it is");
        return;
    }
    RenderDevice& d = RenderDevice::Current();
    if (d.isNull()) {
        // Only headless calls write here; a size given to a real device is not remembered for a
        // later null one.
        Stored() = {width, height, fullScreen};
        return;
    }
    if (!d.Resize(width, height, fullScreen))
        Debug::LogWarning("Screen.SetResolution: the " + std::string(d.name()) + " output cannot change its size");
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return n;
}

int QualitySettings::GetQualityLevel() { return Quality(); }

void QualitySettings::SetQualityLevel(int level, bool) {
    // A level is an index into names(), so it is held to 0..5: 9 becomes 5 and -1 becomes 0.
    Quality() = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

}  // namespace engine
