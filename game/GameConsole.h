// The console commands of the game itself (the engine's console knows none of them): `bot`, the
// built-in player, and `net`, network reachability as the game sees it.
#pragma once

namespace engine {
class Console;
}

namespace game {

void registerGameConsoleCommands(engine::Console& console);

}  // namespace game
