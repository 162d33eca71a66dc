/*
 * Converts between key codes and their names through one table indexed by the numeric value of
 * KeyCode.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {
namespace {
// The order must follow the enumeration exactly, because a name's position is its key code.
constexpr std::array<std::string_view, static_cast<int>(KeyCode::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "CapsLock",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "BackQuote", "Comma",
    "Period", "Slash",
};
// A key added to the enumeration without a name here shifts the last entry and stops the build.
// Two names swapped in the middle would still pass, so their order has to be kept by hand.
static_assert(kNames.back() == "Slash", "key names out of step with KeyCode");
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    // The exact, case-sensitive search skips entry 0, as "None" gives None anyway.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    // Values outside the table, Count included, read as "None".
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[i] : kNames[0];
}

}  // namespace engine
