#pragma once

namespace game {
// Registers this subsystem's component types and published statics.
void registerLevelTypes();
}  // namespace game
