// One animation clip: keyframed poses over time plus named moments (events). Keyframes are stored
// fully resolved (bones a file leaves out are filled from the previous keyframe), so sampling is a
// single blend between two neighbours.
#pragma once

#include <string>
#include <vector>

#include "anim/Pose.h"

namespace engine::anim {

struct Keyframe {
    float time = 0.0f;
    Pose pose;
};

struct ClipEvent {
    float time = 0.0f;
    std::string name;
    // Delivered also when the state is left before its time: whatever a clip switches on, it
    // switches off, however the clip ends.
    bool evenIfCut = false;
};

class AnimClip {
  public:
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Keyframe> keyframes;  // strictly increasing times within [0, length]
    std::vector<ClipEvent> events;    // sorted by time within [0, length]

    // The pose at `time` seconds (already wrapped or clamped into [0, length]). Between keys the
    // motion eases in and out so blows snap and settle instead of moving at constant speed. A
    // looping clip blends from its last key back to its first over the remaining time.
    Pose sample(float time) const;
};

}  // namespace engine::anim
