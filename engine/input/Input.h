#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    float deltaTime = 0.0f; // real seconds since the last frame
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Canceled;
};

// Keyboard, mouse and touch state of the current frame. The window injects raw events as they
// arrive; EarlyUpdate turns them into this frame's state, so every reader in a frame sees the
// same values. Screen positions are pixels with the origin at the bottom-left, y up.
//
// Events are applied in arrival order. When a key or button changes twice before a frame (a press
// and release between two frames), the second change waits for the next frame, so the press is
// always seen with GetKeyDown and GetKey before GetKeyUp reports the release. A waiting key holds
// back only its own later events; a waiting mouse button holds back the pointer's later events
// (positions included), so a press is seen where it was made.
//
// The left mouse button stands in for touch 0: Began on the press frame, Moved or Stationary while
// held, Ended on the release frame; touchCount is 1 from Began to Ended inclusive.
//
// Typed text: the characters of the frame, in the order typed, as UTF-8 (from the window's text
// input or a test). Backspace, Delete and Enter (Return or the keypad's) join the same stream as
// "\b", "\x7f" and "\n" when they go down, so "ab", Backspace, "c" typed between two frames
// reads "ab\bc". Text after a key that must wait for the next frame waits with it.
//
// Text fields ask for the window's text input while one of them is focused (BeginTextInput and
// EndTextInput in pairs); the window switches its text input on while any asks.
//
// Axes "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W): GetAxisRaw is
// -1, 0 or 1; GetAxis moves toward it at 3 units per real second and falls back to 0 at 3 units
// per second once released, snapping through 0 when the direction reverses. Both run on real
// time, so they work while the game is paused.
class Input : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::Input;
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    // Injection, from the window or a test script.
    static void InjectKey(KeyCode key, bool down);
    static void InjectMouseButton(int button, bool down);
    static void InjectMousePosition(Vector2 screenBottomLeft);
    static void InjectScroll(Vector2 delta);
    // Characters typed, UTF-8; control characters as inputString has them.
    static void InjectText(std::string_view utf8);
    // Releases everything held (the window lost focus).
    static void ReleaseAll();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    // The text typed this frame (see above).
    static const std::string& inputString();
    static void BeginTextInput();
    static void EndTextInput();
    // Whether a text field is asking for typed text.
    static bool textInputActive();
    static bool anyKey();
    // A key or mouse button went down this frame.
    static bool anyKeyDown();

    static int touchCount();
    // Touch i of this frame; an index out of range gives a cancelled touch and logs an error.
    static Touch GetTouch(int index);

    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    void EarlyUpdate() override;

private:
    enum class EventKind : std::uint8_t { Key, Button, Position, Scroll, ReleaseAll, Text };
    struct Event {
        EventKind kind;
        int code = 0;
        bool down = false;
        Vector2 value;
        std::string text;
    };
    struct Axis {
        float value = 0.0f;
        float raw = 0.0f;
    };

    static Input* Self();
    void Push(const Event& e);
    void ApplyRelease();
    static int AxisIndex(std::string_view axis);
    float AxisValue(std::string_view axis, bool raw);
    void StepAxis(Axis& a, float target, float dt);
    void StepTouch(float dt);

    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    std::vector<Event> pending_;
    std::vector<Event> carried_;
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::array<bool, kKeys> changed_{};
    std::array<bool, kMouseButtons> buttonHeld_{};
    std::array<bool, kMouseButtons> buttonDown_{};
    std::array<bool, kMouseButtons> buttonUp_{};
    std::array<bool, kMouseButtons> buttonChanged_{};
    bool anyDown_ = false;
    Vector2 mouse_;
    Vector2 scroll_;
    std::string typed_;
    int textInputRequests_ = 0;
    Axis axes_[2];
    std::vector<std::string> unknownAxes_;

    Touch touch_;
    bool touchActive_ = false;
    Vector2 touchLastPosition_;
    float touchSinceChange_ = 0.0f;
};

}  // namespace engine
