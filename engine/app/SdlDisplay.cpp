/*
 * Owns the SDL window, its renderer and the render device built on them, and serves as the frame
 * loop's window. Opening rejects drivers that show nothing unless they were asked for, and prefers
 * SDL's software renderer to an OpenGL that runs on the processor. In each frame, pumping events
 * feeds the input and clears the target, the game draws, and presenting shows the result. When a
 * screenshot was requested, every frame is copied before it is shown so the last one can be
 * written after the loop.
 */
#include "engine/app/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputFeed.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The unsigned cast matters because tolower is undefined for negative char values.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

void Fail(std::string* why, const std::string& reason, const std::string& detail) {
    Debug::LogError(reason + ": " + detail);
    if (why) *why = reason;
}
}  // namespace

// True when drawing would go to memory without anyone having asked for it. Driver "dummy" with an
// empty request gives true; with "x11,dummy" the second entry matches and gives false.
bool SdlDisplay::DrawsUnseen(std::string_view driver, std::string_view requested) {
    if (!SameName(driver, "offscreen") && !SameName(driver, "dummy")) return false;
    for (std::size_t start = 0; start <= requested.size();) {
        std::size_t comma = requested.find(',', start);
        std::string_view name = requested.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (SameName(name, driver)) return false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

bool SdlDisplay::IsSoftwareGl(std::string_view r) {
    // These are case-sensitive substring tests, since the renderer string usually carries version
    // details around the name.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (r.find(name) != std::string_view::npos) return true;
    return false;
}

namespace {
// The renderer string of the OpenGL context SDL's renderer made current; empty for any other kind.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Comparing six characters accepts "opengles2" as well as "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    // Fetched through SDL, so the program needs no direct link to an OpenGL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(const AppOptions& options, std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(why, "SDL could not start its video", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // SDL falls back to drawing into memory when no window system answers
    if (driver && DrawsUnseen(driver, requested ? requested : "")) {
        Debug::Log(std::string("The only video driver that starts is \"") + driver + "\"");
        // No display object exists yet whose destructor would do this.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (why) *why = "no display";
        return nullptr;
    }
    // From here on each early return destroys the object, which releases whatever was created so
    // far and the subsystems.
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    d->window_ = SDL_CreateWindow("Hellas", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, d->windowedWidth_,
                                  d->windowedHeight_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window_) {
        Fail(why, "SDL could not open a window", SDL_GetError());
        return nullptr;
    }
    if (options.icon.rgba) {
        // The surface borrows the caller's pixels, four bytes each, so a 32 pixel wide icon has
        // rows of 128 bytes. Freeing the surface leaves those pixels alone.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(options.icon.rgba), options.icon.width,
                                                               options.icon.height, 32, options.icon.width * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(d->window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                          SDL_RENDERER_TARGETTEXTURE);
    // A renderer chosen through the hint is kept even if it is slow. The name has to be asked for
    // while the new renderer's context is current.
    if (d->renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        const std::string gl = GlRendererName(d->renderer_);
        if (IsSoftwareGl(gl)) {
            Debug::Log("OpenGL here is drawn by the processor (" + gl + "): using the software renderer instead");
            SDL_DestroyRenderer(d->renderer_);
            d->renderer_ = nullptr;
        }
    }
    // Reached both when no accelerated renderer could be made and when one was just discarded.
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!d->renderer_) {
        Fail(why, "SDL could not make a renderer", SDL_GetError());
        return nullptr;
    }
    d->device_ = std::make_unique<SdlRenderDevice>(d->renderer_, d->window_);
    RenderDevice::SetCurrent(d->device_.get());
    if (options.fullScreen) d->SetFullScreen(*options.fullScreen);
    d->keepFrames_ = !options.screenshot.empty();
    // SDL starts with text input on; it stays off (no input method window) until a field asks
    SDL_StopTextInput();
    Debug::Log(std::string("Drawing with the ") + d->device_->name() + " renderer");
    return d;
}

SdlDisplay::~SdlDisplay() {
    // The device draws through the renderer, and the renderer belongs to the window, so they go in
    // that order.
    device_.reset();  // leaves the null device current
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlDisplay::SetFullScreen(bool full) {
    // Besides saving work, this keeps a repeated request for full screen from recording the
    // full-screen size as the windowed one.
    if (full == Screen::fullScreen()) return;
    if (!full) {
        Screen::SetResolution(windowedWidth_, windowedHeight_, false);
        // Without an earlier switch to full screen there is no recorded position to return to.
        if (windowedPlaceKnown_) SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        return;
    }
    // Read before the switch, while the window still has its own size and place.
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    windowedPlaceKnown_ = true;
    SDL_DisplayMode desktop{};
    // A failed display lookup returns a negative index, which becomes display 0. If the desktop
    // mode is unusable, the window's current size is used.
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &desktop) != 0 || desktop.w <= 0 ||
        desktop.h <= 0) {
        desktop.w = windowedWidth_;
        desktop.h = windowedHeight_;
    }
    Screen::SetResolution(desktop.w, desktop.h, true);
}

bool SdlDisplay::PumpEvents() {
    // SDL is called only when its state differs from what the game wants, not on every frame.
    if (const bool wanted = Input::textInputActive(); wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    // A quit event only lowers this flag, so the rest of the queue is still delivered.
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        // Key repeats are excluded, or holding the key down would flip the mode back and forth.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            // the window's own key: the game never sees it
            SetFullScreen(!Screen::fullScreen());
            continue;
        }
        FeedSdlEvent(e, window_);
    }
    // what no camera covers stays dark instead of showing the last frame
    device_->SetTarget(nullptr);
    device_->Clear(Color(20 / 255.0f, 16 / 255.0f, 12 / 255.0f, 1.0f));
    return open;
}

void SdlDisplay::Present() {
    // read back before showing: after a present the back buffer's contents are undefined
    if (keepFrames_ && !device_->ReadPixels(lastFrame_, lastWidth_, lastHeight_)) lastFrame_.clear();
    device_->Present();
}

bool SdlDisplay::SaveScreenshot(const std::string& file) {
    // With no kept frame, one direct read is tried before giving up.
    if (lastFrame_.empty() && !device_->ReadPixels(lastFrame_, lastWidth_, lastHeight_)) {
        Debug::LogError("Screenshot " + file + " could not be written: the frame cannot be read back (" + SDL_GetError() + ")");
        return false;
    }
    Texture frame(lastWidth_, lastHeight_, "screenshot");
    // The smaller of the two sizes bounds the copy, so a short read-back is not read past its end.
    std::memcpy(frame.data(), lastFrame_.data(), std::min(lastFrame_.size(), static_cast<std::size_t>(lastWidth_) * lastHeight_ * 4));
    // the screen has no transparency: a PNG of it should not either
    for (std::size_t i = 3; i < static_cast<std::size_t>(lastWidth_) * lastHeight_ * 4; i += 4) frame.data()[i] = 255;
    std::string error;
    if (!frame.WritePng(file, &error)) {
        Debug::LogError("Screenshot " + file + " could not be written: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
