#include "anim/Pose.h"

namespace engine::anim {
namespace {

constexpr std::array<std::string_view, kLimbCount> kLimbNames = {
    "Hips",      "Spine",     "Head",      "UpperArmL", "LowerArmL", "UpperArmR",
    "LowerArmR", "UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR",
};

}  // namespace

std::string_view limbName(Limb limb) {
    const auto i = static_cast<std::size_t>(limb);
    return i < kLimbCount ? kLimbNames[i] : std::string_view("?");
}

std::optional<Limb> limbFromName(std::string_view name) {
    for (std::size_t i = 0; i < kLimbCount; ++i) {
        if (kLimbNames[i] == name) return static_cast<Limb>(i);
    }
    return std::nullopt;
}

Pose blendPoses(const Pose& a, const Pose& b, float t) {
    Pose out;
    for (std::size_t i = 0; i < kLimbCount; ++i)
        out.rotations[i] = glm::mix(a.rotations[i], b.rotations[i], t);
    out.rootOffset = glm::mix(a.rootOffset, b.rootOffset, t);
    return out;
}

}  // namespace engine::anim
