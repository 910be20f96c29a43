#include "app/SystemCursor.h"

#include <SDL.h>

namespace app {

// The window module has no cursor call, and the cursor is global to the process anyway.
void setSystemCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace app
