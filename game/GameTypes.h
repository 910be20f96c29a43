// Registers every game component type and published static with the engine's registry.
#pragma once

namespace game {
void registerGameTypes();
}
