// One thing that happened to the window or its input devices, in platform-neutral terms.
#pragma once

#include <string>

#include "core/Math.h"

namespace engine::render {

struct WindowEvent {
    enum Type {
        Quit,
        Resized,  // position holds the new size in window pixels
        FocusLost,
        FocusGained,
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        TextInput,
        PadAxis,
        PadButtonDown,
        PadButtonUp,
        PadAdded,
        PadRemoved
    } type = Quit;
    int pointerId = 0;    // 0 the mouse, touch fingers from 1 (reused once lifted)
    int mouseButton = 0;  // for the mouse: 0 left, 1 right, 2 middle
    Vec2 position{0};     // window pixels, origin top left
    int key = 0;          // an input::Key
    bool repeat = false;  // KeyDown sent again by the keyboard's auto-repeat
    int pad = 0;          // which pad (stable while it stays connected)
    int padAxis = 0;      // an input::PadAxis
    float axisValue = 0;  // sticks -1..1, triggers 0..1
    int padButton = 0;    // an input::PadButton
    std::string text;     // TextInput: UTF-8
};

}  // namespace engine::render
