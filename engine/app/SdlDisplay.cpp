#include "engine/app/SdlDisplay.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SdlDisplay> SdlDisplay::Open(const AppOptions&) {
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
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!d->renderer_) {
        Debug::LogError(std::string("SDL could not make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    return d;
}

SdlDisplay::~SdlDisplay() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlDisplay::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) open = false;
    SDL_SetRenderDrawColor(renderer_, 20, 16, 12, 255);
    SDL_RenderClear(renderer_);
    return open;
}

void SdlDisplay::Present() { SDL_RenderPresent(renderer_); }

bool SdlDisplay::SaveScreenshot(const std::string& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) Debug::LogError("Screenshot " + file + " could not be written: " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
