// Every component type the game's scenes may use, engine and game alike, registered once.
#pragma once

namespace app {
void registerAllTypes();
}
