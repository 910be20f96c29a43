// Shows or hides the mouse cursor over the game window (the platform layer asks; the desktop applies).
#pragma once

namespace app {
void setSystemCursorVisible(bool visible);
}
