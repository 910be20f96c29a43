// Reads a controller asset (content/anim/<name>.json). Loading never throws: a bad file gives an
// error naming the file, the line and column, and the field, and no controller.
//
// {
//   "entry": "Idle",
//   "parameters": [ {"name": "Wave", "type": "trigger"}, {"name": "Running", "type": "bool", "default":
//   false} ], "poses": { "ready": {"root": [0, -0.05, 0], "limbs": {"UpperArmR": [40, 0, -10]}} }, "clips": [
//   {"name": "idle", "length": 2.0, "loop": true,
//               "keyframes": [ {"time": 0, "pose": "ready"}, {"time": 1, "limbs": {"Spine": [-8, 0, 0]}} ],
//               "events": [ {"time": 0.25, "name": "Step"} ]} ],
//   "states": [ {"name": "Idle", "clip": "idle", "speed": 1.0} ],
//   "transitions": [ {"from": "any", "except": ["Death"], "to": "Death", "conditions": ["Death"],
//                     "crossfade": 0.1},
//                    {"from": "Idle", "to": "Run", "conditions": [{"param": "Running", "equals": true}]},
//                    {"from": "Wave", "to": "Idle", "exitTime": 1.0, "crossfade": 0.1} ]
// }
//
// A keyframe sets only the bones (and root) it lists; the others keep the previous keyframe's
// values (the first keyframe starts from the rest pose), or those of the named pose it starts from.
// Bone names are the rig's (Skeleton.h); angles are in degrees, axes as in Skeleton.h. A condition is a
// trigger's name or
// {"param", "equals"} for a bool. A transition needs conditions, an exit time, or both.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "anim/AnimController.h"

namespace engine::anim {

struct ControllerLoadResult {
    std::shared_ptr<const AnimController> controller;  // null on failure
    std::string error;                                 // empty on success

    bool ok() const { return controller != nullptr; }
};

ControllerLoadResult loadControllerFile(const std::string& path);
// `sourceName` is only used in messages (normally the file path).
ControllerLoadResult parseController(std::string_view text, std::string_view sourceName);

}  // namespace engine::anim
