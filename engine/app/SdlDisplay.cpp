#include "engine/app/SdlDisplay.h"

#include <SDL.h>

#include <cstring>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInputFeed.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

std::unique_ptr<SdlDisplay> SdlDisplay::Open(const AppOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("SDL could not start its video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    d->window_ = SDL_CreateWindow("Hellas", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window_) {
        Debug::LogError(std::string("SDL could not open a window: ") + SDL_GetError());
        return nullptr;
    }
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                          SDL_RENDERER_TARGETTEXTURE);
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!d->renderer_) {
        Debug::LogError(std::string("SDL could not make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    d->device_ = std::make_unique<SdlRenderDevice>(d->renderer_, d->window_);
    RenderDevice::SetCurrent(d->device_.get());
    d->keepFrames_ = !options.screenshot.empty();
    Debug::Log(std::string("Drawing with the ") + d->device_->name() + " renderer");
    return d;
}

SdlDisplay::~SdlDisplay() {
    device_.reset();  // leaves the null device current
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlDisplay::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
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
    if (lastFrame_.empty() && !device_->ReadPixels(lastFrame_, lastWidth_, lastHeight_)) {
        Debug::LogError("Screenshot " + file + " could not be written: the frame cannot be read back (" + SDL_GetError() + ")");
        return false;
    }
    Texture frame(lastWidth_, lastHeight_, "screenshot");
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
