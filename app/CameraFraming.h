// `framing PLAYER OPPONENT CAMERA FRAMES SEED PERCENT`: whether the follow camera keeps the fight in
// the picture. Runs up to FRAMES frames of whatever fight the script set up (a bot playing, say),
// moving the look control as a player would (seeded bursts of look in a random direction and
// strength, with rests between), until a fighter is knocked out or gone. A frame is framed when both
// fighters' heads lie inside the view (a 16:9 picture of the camera's field of view) and neither
// fighter's head and chest is more than half hidden behind the other's body, both as drawn this frame
// (the limbs of their skinned models' poses). Prints `framed` when at least PERCENT of the frames
// were, in none were both heads out of the view and in none was the camera inside the player's body,
// or else the counts and the first bad frame; the counts go to the log either way.
#pragma once

namespace engine {
class Console;
}  // namespace engine

namespace app {

void registerCameraFramingCommand(engine::Console& console);

}  // namespace app
