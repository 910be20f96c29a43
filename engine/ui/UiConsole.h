// The console's on-screen control commands: `joystick X Y` and `look X Y` set the scripted output of
// every joystick / look area (each value in -1..1) until changed; `0 0` gives control back to
// the pointer.
#pragma once

namespace engine {
class Console;
}

namespace engine::ui {

void registerUiConsoleCommands(Console& console);

}  // namespace engine::ui
