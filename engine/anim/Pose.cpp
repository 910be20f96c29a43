#include "anim/Pose.h"

namespace engine::anim {

Pose blendPoses(const Pose& a, const Pose& b, float t) {
    Pose out;
    // Bones past the rig's own stay at rest: no one reads them.
    const std::size_t count = skeleton().size();
    for (std::size_t i = 0; i < count; ++i) out.rotations[i] = glm::mix(a.rotations[i], b.rotations[i], t);
    out.rootOffset = glm::mix(a.rootOffset, b.rootOffset, t);
    return out;
}

}  // namespace engine::anim
