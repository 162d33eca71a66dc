/*
 * Feeds hand-made SDL events through FeedSdlEvent and checks the resulting Input state after a
 * Step. It covers the conversion of window points to screen pixels, key repeats, the flipped
 * wheel, the loss of focus and typed text. The helpers fill in the event fields for keys and
 * buttons, and Feed supplies one fixed window size.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/input/SdlInputFeed.h"
#include "harness/EngineFixture.h"

using engine::FeedSdlEvent;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class SdlInputFeedTest : public hellas::test::EngineFixture {
protected:
    // A window of 100x50 points drawn at 200x100 pixels.
    static void Feed(const SDL_Event& e) { FeedSdlEvent(e, 100, 50, 200, 100); }
    // repeat marks the events SDL sends while a key is held down.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // x and y are window points counted from the top-left corner, as SDL gives them.
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
};

TEST_F(SdlInputFeedTest, WindowEventsBecomeTheFramesInput) {
    Feed(Key(SDL_KEYDOWN, SDLK_a));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    Feed(Key(SDL_KEYDOWN, SDLK_a, true));  // auto-repeat while held is no new press
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));

    // positions: window points from the top-left to screen pixels from the bottom-left
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Two pixels to a point: x is 10 * 2 = 20, and y is flipped, 100 - 20 * 2 = 60. The move below
    // to the top edge, y 0, therefore gives 100.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 60));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 50;
    move.motion.y = 0;
    Feed(move);
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 100));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 25));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // A flipped wheel reports the opposite sign, so 2 has to arrive as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Feed(wheel);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));

    // losing the focus lets go of everything, so no key sticks down
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    Step();
    // A has been held since the first event and no key-up was ever fed, so this release can come
    // only from the lost focus.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputFeedTest, TypedTextAndHeldErasingKeysReachTheTypedStream) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The copy is cut to the event's fixed text array and ends in a zero. The x after \xb1 is no
    // hex digit, so it ends the escape and stands as a letter of its own.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "\xce\xb1x");  // "αx"
    Feed(typed);
    Feed(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Feed(Key(SDL_KEYDOWN, SDLK_BACKSPACE, true));  // held: it goes on erasing
    Feed(Key(SDL_KEYDOWN, SDLK_DELETE, true));
    Feed(Key(SDL_KEYDOWN, SDLK_x, true));          // a held letter repeats through the text input, not here
    Feed(Key(SDL_KEYDOWN, SDLK_RETURN));
    Step();
    // Backspace gives \b twice, for its press and its repeat. Delete counts though only its repeat
    // was fed, and the repeated x adds nothing.
    EXPECT_EQ(Input::inputString(), "\xce\xb1x\b\b\x7f\n");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
}

}  // namespace
