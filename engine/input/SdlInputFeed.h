#pragma once

union SDL_Event;
struct SDL_Window;

namespace engine {

// Hands one SDL window event to Input: keys (auto-repeats dropped, but a held Backspace or Delete
// goes on erasing in the typed text), typed text, mouse buttons with the
// position they were pressed at, motion, the wheel, and focus loss, which lets go of everything
// held. SDL gives positions in window points from the top-left; Input gets pixels of the drawn
// screen from the bottom-left, so `points` and `pixels` are the window's size in each.
void FeedSdlEvent(const SDL_Event& e, int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight);
// The same with the sizes read from the window.
void FeedSdlEvent(const SDL_Event& e, SDL_Window* window);

}  // namespace engine
