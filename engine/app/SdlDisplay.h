#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Display.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct AppOptions;
class SdlRenderDevice;

// A resizable SDL window with a renderer, hardware when there is one and software otherwise
// (also when the "hardware" one is OpenGL drawn by the processor, unless SDL_RENDER_DRIVER asks),
// installed as the current render device while it is open. With a screenshot file asked for,
// each frame is read back just before it is shown, so the picture of the last frame can be
// written after the loop. F11 and Alt+Enter switch between full screen and the window.
class SdlDisplay : public Display {
public:
    // Gives none, with the reason in `why`, when no window can be opened; a video driver that
    // draws to no screen counts as none unless SDL_VIDEODRIVER asked for it.
    static std::unique_ptr<SdlDisplay> Open(const AppOptions& options, std::string* why = nullptr);
    ~SdlDisplay() override;

    // True when `driver` shows nothing on a screen and `requested` (the SDL_VIDEODRIVER list)
    // does not name it: the game would run unseen.
    static bool DrawsUnseen(std::string_view driver, std::string_view requested);
    // True when an OpenGL renderer string names a rasteriser that runs on the processor (Mesa's
    // llvmpipe, softpipe or swrast): it draws a battle several times slower than SDL's software
    // renderer with our own fills, so the window takes that one instead.
    static bool IsSoftwareGl(std::string_view glRenderer);

    // Through the screen settings; the window gets back the size and place it had before full
    // screen.
    void SetFullScreen(bool full);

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
    int windowedWidth_ = 1280;
    int windowedHeight_ = 720;
    bool windowedPlaceKnown_ = false;  // once full screen was entered
    int windowedX_ = 0;
    int windowedY_ = 0;
};

}  // namespace engine
