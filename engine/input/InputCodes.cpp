/*
 * Translates key, axis and button codes to display names and back through one name table per enum.
 * Code to name is an index lookup; name to code is a linear search using sameName. Both directions
 * go through the two templates below, and the public functions differ only in their table and in
 * what they return for a miss. The tables hold no link to the enums other than position, so an
 * enumerator and its name have to be added, moved or removed together.
 */
#include "input/InputCodes.h"

#include <array>

#include "core/SameName.h"

namespace engine::input {
namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kKeyNames = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space", "Escape", "Enter", "Backspace", "Tab", "Backquote", "Minus", "Equals", "LeftBracket",
    "RightBracket", "Backslash", "Semicolon", "Apostrophe", "Comma", "Period", "Slash",
    "Up", "Down", "Left", "Right", "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
constexpr std::array<std::string_view, static_cast<int>(PadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight",
};
constexpr std::array<std::string_view, static_cast<int>(PadButton::Count)> kButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};
// clang-format on

template <typename E, std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, E code, std::string_view fallback) {
    // A negative code becomes a huge unsigned value here, so the single upper-bound check below
    // rejects it along with Count and anything beyond.
    const auto i = static_cast<std::size_t>(code);
    return i < N ? names[i] : fallback;
}

// Returns N (the enum's Count) when nothing matches.
template <typename E, std::size_t N>
E codeOf(const std::array<std::string_view, N>& names, std::string_view name) {
    // The first match wins, so a name entered twice in a table would resolve to the lower code.
    for (std::size_t i = 0; i < N; ++i) {
        if (sameName(names[i], name)) return static_cast<E>(i);
    }
    return static_cast<E>(N);
}

}  // namespace

std::string_view keyName(Key key) {
    return nameOf(kKeyNames, key, "Unknown");
}

Key keyFromName(std::string_view name) {
    const Key key = codeOf<Key>(kKeyNames, name);
    // A key that isn't found becomes Unknown, so bindings read from text never carry Count. Axes
    // and buttons have no Unknown enumerator, so their lookups hand Count through.
    return key == Key::Count ? Key::Unknown : key;
}

std::string_view padAxisName(PadAxis axis) {
    return nameOf(kAxisNames, axis, "Unknown");
}
PadAxis padAxisFromName(std::string_view name) {
    return codeOf<PadAxis>(kAxisNames, name);
}
std::string_view padButtonName(PadButton button) {
    return nameOf(kButtonNames, button, "Unknown");
}
PadButton padButtonFromName(std::string_view name) {
    return codeOf<PadButton>(kButtonNames, name);
}

}  // namespace engine::input
