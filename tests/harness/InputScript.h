#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace hellas::test {

// Drives the input of a world frame by frame, as a player would: every call injects events and
// steps the frames in which they are seen. Screen points are pixels from the bottom-left.
class InputScript {
public:
    explicit InputScript(engine::World& world, float dt = 1.0f / 60.0f) : world_(world), dt_(dt) {}

    void Frames(int n = 1);

    // The key goes down in the next frame, stays held `holdFrames` frames and is released in the
    // frame after.
    void PressKey(engine::KeyCode key, int holdFrames = 1);
    void KeyDown(engine::KeyCode key);  // seen in the next frame
    void KeyUp(engine::KeyCode key);

    // Types UTF-8 text as the window's text input hands it over: one character a frame.
    void Type(const std::string& utf8);

    void MoveMouse(engine::Vector2 screen);
    // Left button down at the point, held `holdFrames` frames, released in the frame after.
    void Tap(engine::Vector2 screen, int holdFrames = 1);
    // Press at `from`, move in `moveFrames` even steps to `to` (one frame each), release there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int moveFrames = 10);

    // Taps the centre of the UI element at `path` ("Canvas/Panel/Button - Close", from a scene
    // root). False, with a test failure, when the element is missing, inactive or not on screen.
    bool Click(const std::string& path, int holdFrames = 1);
    // The same for an element found another way (one of a list's copied cells); `shownAs` names
    // it in a failure.
    bool Click(engine::GameObject& element, int holdFrames = 1, const std::string& shownAs = "");

    // Where an element is on screen; the UI toolkit provides it.
    using Locator = std::function<std::optional<engine::Vector2>(engine::GameObject&)>;
    static void SetLocator(Locator locator);

private:
    engine::World& world_;
    float dt_;
};

}  // namespace hellas::test
