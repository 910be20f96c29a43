#include "anim/Pose.h"

namespace engine::anim {

Pose blendPoses(const Pose& a, const Pose& b, float t) {
    Pose out;
    // Every slot, the rig's or not: a fixed count the compiler unrolls costs less than asking the
    // rig, and slots past its bones stay at rest in both poses anyway.
    for (std::size_t i = 0; i < kMaxBones; ++i)
        out.rotations[i] = glm::mix(a.rotations[i], b.rotations[i], t);
    out.rootOffset = glm::mix(a.rootOffset, b.rootOffset, t);
    return out;
}

}  // namespace engine::anim
