#pragma once
#include <memory>
#include <string>

namespace engine {

struct AppOptions;

// The window side of the loop: events in, a finished frame out. Headless runs have none.
class Display {
public:
    virtual ~Display() = default;
    // False once the player has closed the window.
    virtual bool PumpEvents() = 0;
    virtual void Present() = 0;
    // Writes the last frame as a PNG; false with a logged error when it cannot.
    virtual bool SaveScreenshot(const std::string& file) = 0;
};

}  // namespace engine
