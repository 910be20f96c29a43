// Engine key and gamepad codes. The window maps the platform's codes onto these, and from there a key
// or pad button travels as its code: through the bindings, the UI and back. Names are only for people,
// where they read or write one (the settings file, the settings screen, the console, scene files).
#pragma once

#include <string_view>

namespace engine::input {

// clang-format off
enum class Key : int {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Escape, Enter, Backspace, Tab, Backquote, Minus, Equals, LeftBracket, RightBracket,
    Backslash, Semicolon, Apostrophe, Comma, Period, Slash,
    Up, Down, Left, Right, Insert, Delete, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Sticks read -1..1 (Y is down-positive as the pad reports it), triggers 0..1.
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// Face buttons by position on a common layout: A bottom, B right, X left, Y top.
enum class PadButton : int {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// "A", "Digit1", "Space", "F11", ...; "Unknown" for codes out of range.
std::string_view keyName(Key key);
// clang-format on

// Inverse of keyName, case-insensitive; Key::Unknown when nothing matches.
Key keyFromName(std::string_view name);
std::string_view padAxisName(PadAxis axis);
PadAxis padAxisFromName(std::string_view name);  // PadAxis::Count when nothing matches
std::string_view padButtonName(PadButton button);
PadButton padButtonFromName(std::string_view name);  // PadButton::Count when nothing matches

}  // namespace engine::input
