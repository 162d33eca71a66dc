#pragma once
#include <memory>

#include "engine/app/Display.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct AppOptions;

// A resizable SDL window with a renderer: hardware when there is one, software otherwise.
class SdlDisplay : public Display {
public:
    static std::unique_ptr<SdlDisplay> Open(const AppOptions& options);
    ~SdlDisplay() override;

    bool PumpEvents() override;
    void Present() override;
    bool SaveScreenshot(const std::string& file) override;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SdlDisplay() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
