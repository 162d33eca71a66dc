/*
 * Translates SDL events into Input's injection calls, which only queue them; nothing shows in
 * Input's state until its next EarlyUpdate. Mouse positions are scaled and flipped on the way, and
 * keys go through KeyCodeFromSdl.
 */
#include "engine/input/SdlInputFeed.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlKeyMap.h"

namespace engine {
namespace {
// In an 800x600 point window drawn at 1600x1200 pixels, the point (100, 50) becomes (200, 1100):
// both are doubled, then y is taken from the height. A size of 0 falls back to a scale of 1 and
// avoids dividing by zero.
Vector2 ToScreen(int x, int y, int pointsW, int pointsH, int pixelsW, int pixelsH) {
    const float sx = pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.0f;
    const float sy = pointsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(pointsH) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(pixelsH) - static_cast<float>(y) * sy};
}

// SDL numbers the middle button before the right one, so the value can't simply be shifted down.
// Extra buttons give -1 and are dropped.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

void FeedSdlEvent(const SDL_Event& e, int pointsW, int pointsH, int pixelsW, int pixelsH) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Only repeats inject the erase character here; Input adds the first one itself when
            // the key goes down.
            if (e.key.repeat) {
                // a held Backspace or Delete keeps erasing, as in any text box
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) Input::InjectText("\b");
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_DELETE) Input::InjectText("\x7f");
                return;
            }
            if (KeyCode k = KeyCodeFromSdl(e.key.keysym.sym); k != KeyCode::None)
                Input::InjectKey(k, e.type == SDL_KEYDOWN);
            return;
        case SDL_TEXTINPUT:
            Input::InjectText(e.text.text);
            return;
        case SDL_MOUSEMOTION:
            Input::InjectMousePosition(ToScreen(e.motion.x, e.motion.y, pointsW, pointsH, pixelsW, pixelsH));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = ButtonIndex(e.button.button);
            if (b < 0) return;
            // The position goes first so that a touch begun by this press starts where the click
            // was made.
            Input::InjectMousePosition(ToScreen(e.button.x, e.button.y, pointsW, pointsH, pixelsW, pixelsH));
            Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            return;
        }
        case SDL_MOUSEWHEEL: {
            // SDL reports reversed values under flipped (natural) scrolling; the sign change
            // brings both settings to one direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectScroll({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseAll();
            return;
        default: return;
    }
}

void FeedSdlEvent(const SDL_Event& e, SDL_Window* window) {
    int pw = 0, ph = 0, xw = 0, xh = 0;
    if (window) {
        SDL_GetWindowSize(window, &pw, &ph);
        SDL_GetWindowSizeInPixels(window, &xw, &xh);
    }
    // If no pixel size was obtained, the point size stands in and the scale is 1.
    FeedSdlEvent(e, pw, ph, xw > 0 ? xw : pw, xh > 0 ? xh : ph);
}

}  // namespace engine
