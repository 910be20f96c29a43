// `camsweep PLAYER CAMERA MARGIN FRAMES`: the follow camera's worst places, found from the scene.
// The player is set down beside every solid of the scene that stands above the floor (the middle of
// each side and each corner of its footprint, pushed out of anything it would stand in), once with
// the camera turned to look away from the solid (the player backs into it) and once along it (the
// player strafes by it); each time FRAMES frames run under whatever move and look input the script
// holds, and after every frame the camera must lie at least MARGIN outside every solid. Prints
// `clear`, or the worst case: the spot, the solid and how far from it the camera came.
#pragma once

namespace engine {
class Console;
class World;
}  // namespace engine

namespace app {

void registerCameraSweepCommand(engine::Console& console, engine::World& world);

}  // namespace app
