#include "anim/AnimClip.h"

namespace engine::anim {
namespace {

float easeInOut(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

Pose AnimClip::sample(float time) const {
    if (keyframes.empty()) return Pose{};
    if (keyframes.size() == 1 || time <= keyframes.front().time) return keyframes.front().pose;
    for (std::size_t i = 0; i + 1 < keyframes.size(); ++i) {
        const Keyframe& a = keyframes[i];
        const Keyframe& b = keyframes[i + 1];
        if (time < b.time) return blendPoses(a.pose, b.pose, easeInOut((time - a.time) / (b.time - a.time)));
    }
    const Keyframe& last = keyframes.back();
    const Keyframe& first = keyframes.front();
    // The wrap segment runs from the last key to the first key's time in the next loop.
    const float wrapSpan = length - last.time + first.time;
    if (!loop || wrapSpan <= 0.0f) return last.pose;
    return blendPoses(last.pose, first.pose,
                      easeInOut(glm::clamp((time - last.time) / wrapSpan, 0.0f, 1.0f)));
}

}  // namespace engine::anim
