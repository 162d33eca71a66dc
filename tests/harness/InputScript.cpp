/*
 * Turns player gestures into injected engine input and steps the world between the changes, so
 * that each press lasts at least one frame. Click by path finds the element, the other Click asks
 * the locator for its screen point, and both end in Tap. KeyDown, KeyUp and MoveMouse inject
 * without stepping, so a caller of those must run Frames itself.
 */
#include "harness/InputScript.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectPath.h"
#include "engine/ui/EventSystem.h"

namespace hellas::test {
namespace {
// One locator serves the whole process and is made on first use. A replacement stays in force for
// later tests until another SetLocator call.
InputScript::Locator& TheLocator() {
    // the UI toolkit's answer unless a test puts in its own
    static InputScript::Locator l = [](engine::GameObject& g) { return engine::EventSystem::ScreenPointOf(g); };
    return l;
}

}  // namespace

void InputScript::SetLocator(Locator locator) { TheLocator() = std::move(locator); }

void InputScript::Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Step(dt_);
}

void InputScript::KeyDown(engine::KeyCode key) { engine::Input::InjectKey(key, true); }
void InputScript::KeyUp(engine::KeyCode key) { engine::Input::InjectKey(key, false); }

void InputScript::PressKey(engine::KeyCode key, int holdFrames) {
    KeyDown(key);
    // A hold below one frame is raised to one; otherwise press and release would be injected with
    // no step between them.
    Frames(holdFrames < 1 ? 1 : holdFrames);
    KeyUp(key);
    Frames(1);
}

void InputScript::Type(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        // Finds the end of one UTF-8 character by passing over continuation bytes (those of the
        // form 10xxxxxx). "é" is the bytes C3 A9, so `next` moves from i + 1 to i + 2 and both
        // bytes go in together.
        std::size_t next = i + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
        engine::Input::InjectText(std::string_view(utf8).substr(i, next - i));
        Frames(1);
        i = next;
    }
}

void InputScript::MoveMouse(engine::Vector2 screen) { engine::Input::InjectMousePosition(screen); }

void InputScript::Tap(engine::Vector2 screen, int holdFrames) {
    MoveMouse(screen);
    engine::Input::InjectMouseButton(0, true);
    Frames(holdFrames < 1 ? 1 : holdFrames);
    engine::Input::InjectMouseButton(0, false);
    Frames(1);
}

void InputScript::Drag(engine::Vector2 from, engine::Vector2 to, int moveFrames) {
    if (moveFrames < 1) moveFrames = 1;
    MoveMouse(from);
    engine::Input::InjectMouseButton(0, true);
    // A frame with the button down at `from` comes first, so the press is seen there and not at
    // the first moved point.
    Frames(1);
    for (int i = 1; i <= moveFrames; ++i) {
        // Counting from 1 makes the last fraction exactly 1: from x = 0 to 100 in 4 frames the
        // mouse visits 25, 50, 75 and 100, and the release happens at `to`.
        MoveMouse(engine::Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
        Frames(1);
    }
    engine::Input::InjectMouseButton(0, false);
    Frames(1);
}

bool InputScript::Click(const std::string& path, int holdFrames) {
    engine::GameObject* g = engine::FindByPath(world_, path);
    if (!g) {
        // ADD_FAILURE marks the test failed but does not stop it, so callers that depend on the
        // click should check the result.
        ADD_FAILURE() << "no UI element at " << path;
        return false;
    }
    return Click(*g, holdFrames, path);
}

bool InputScript::Click(engine::GameObject& g, int holdFrames, const std::string& shownAs) {
    const std::string& name = shownAs.empty() ? g.name() : shownAs;
    if (!g.activeInHierarchy()) {
        ADD_FAILURE() << "the UI element " << name << " is not shown";
        return false;
    }
    // SetLocator accepts an empty function; calling one would throw, so it is reported as a test
    // failure instead.
    if (!TheLocator()) {
        ADD_FAILURE() << "no UI toolkit tells where " << name << " is on screen";
        return false;
    }
    std::optional<engine::Vector2> at = TheLocator()(g);
    if (!at) {
        ADD_FAILURE() << "the UI element " << name << " is not on screen";
        return false;
    }
    Tap(*at, holdFrames);
    return true;
}

}  // namespace hellas::test
