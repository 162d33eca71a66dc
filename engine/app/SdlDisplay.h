#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/Display.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct AppOptions;
class SdlRenderDevice;

// A resizable SDL window with a renderer, hardware when there is one and software otherwise,
// installed as the current render device while it is open. With a screenshot file asked for,
// each frame is read back just before it is shown, so the picture of the last frame can be
// written after the loop.
class SdlDisplay : public Display {
public:
    static std::unique_ptr<SdlDisplay> Open(const AppOptions& options);
    ~SdlDisplay() override;

    bool PumpEvents() override;
    void Present() override;
    bool SaveScreenshot(const std::string& file) override;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SdlRenderDevice* device() const { return device_.get(); }

private:
    SdlDisplay() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    bool keepFrames_ = false;
    std::vector<std::uint8_t> lastFrame_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace engine
