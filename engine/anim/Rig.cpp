#include "anim/Rig.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::anim {
namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};

std::array<RigLimb, kLimbCount> makeRig() {
    std::array<RigLimb, kLimbCount> rig{};
    auto set = [&rig](Limb limb, Limb parent, Vec3 joint, Vec3 direction, float length, float thickness) {
        rig[static_cast<std::size_t>(limb)] = RigLimb{parent, joint, direction, length, thickness};
    };
    set(Limb::Hips, Limb::Count, {0.0f, 1.0f, 0.0f}, kUp, 0.15f, 0.30f);
    set(Limb::Spine, Limb::Hips, {0.0f, 0.1f, 0.0f}, kUp, 0.50f, 0.32f);
    set(Limb::Head, Limb::Spine, {0.0f, 0.55f, 0.0f}, kUp, 0.25f, 0.22f);
    set(Limb::UpperArmL, Limb::Spine, {-0.22f, 0.46f, 0.0f}, kDown, 0.30f, 0.10f);
    set(Limb::LowerArmL, Limb::UpperArmL, {0.0f, -0.30f, 0.0f}, kDown, 0.28f, 0.09f);
    set(Limb::UpperArmR, Limb::Spine, {0.22f, 0.46f, 0.0f}, kDown, 0.30f, 0.10f);
    set(Limb::LowerArmR, Limb::UpperArmR, {0.0f, -0.30f, 0.0f}, kDown, 0.28f, 0.09f);
    set(Limb::UpperLegL, Limb::Hips, {-0.10f, 0.0f, 0.0f}, kDown, 0.48f, 0.13f);
    set(Limb::LowerLegL, Limb::UpperLegL, {0.0f, -0.48f, 0.0f}, kDown, 0.48f, 0.11f);
    set(Limb::UpperLegR, Limb::Hips, {0.10f, 0.0f, 0.0f}, kDown, 0.48f, 0.13f);
    set(Limb::LowerLegR, Limb::UpperLegR, {0.0f, -0.48f, 0.0f}, kDown, 0.48f, 0.11f);
    return rig;
}

}  // namespace

const std::array<RigLimb, kLimbCount>& humanoidRig() {
    static const std::array<RigLimb, kLimbCount> rig = makeRig();
    return rig;
}

Quat limbRotation(const Vec3& eulerDegrees) {
    const Vec3 r = glm::radians(eulerDegrees);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

std::array<Mat4, kLimbCount> limbTransforms(const Pose& pose) {
    const auto& rig = humanoidRig();
    std::array<Mat4, kLimbCount> out{};
    const Mat4 root = glm::translate(Mat4(1.0f), pose.rootOffset);
    for (std::size_t i = 0; i < kLimbCount; ++i) {
        const RigLimb& limb = rig[i];
        const Mat4& parent = limb.parent == Limb::Count ? root : out[static_cast<std::size_t>(limb.parent)];
        out[i] = glm::translate(parent, limb.joint) * glm::mat4_cast(limbRotation(pose.rotations[i]));
    }
    return out;
}

Quat rigToObjectRotation() {
    return glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
}

Mat4 rigToObject(float scale) {
    return glm::mat4_cast(rigToObjectRotation()) * glm::scale(Mat4(1.0f), Vec3(scale));
}

LimbFrame limbFrame(const Pose& pose, Limb limb) {
    const auto& rig = humanoidRig();
    // The chain from the limb up, then applied from the root down.
    std::array<std::size_t, kLimbCount> chain{};
    std::size_t length = 0;
    for (Limb l = limb; l != Limb::Count && length < kLimbCount; l = rig[static_cast<std::size_t>(l)].parent)
        chain[length++] = static_cast<std::size_t>(l);
    LimbFrame f;
    f.joint = pose.rootOffset;
    while (length > 0) {
        const std::size_t i = chain[--length];
        f.joint += f.rotation * rig[i].joint;
        f.rotation = f.rotation * limbRotation(pose.rotations[i]);
    }
    return f;
}

const Pose& bindPose() {
    static const Pose pose = [] {
        Pose p;
        p[Limb::UpperArmL] = {0.0f, 0.0f, -55.0f};
        p[Limb::UpperArmR] = {0.0f, 0.0f, 55.0f};
        p[Limb::UpperLegL] = {0.0f, 0.0f, -14.0f};
        p[Limb::UpperLegR] = {0.0f, 0.0f, 14.0f};
        return p;
    }();
    return pose;
}

void skinMatrices(const Pose& pose, std::array<Mat4, kLimbCount>& out) {
    static const std::array<Mat4, kLimbCount> inverseBind = [] {
        std::array<Mat4, kLimbCount> inv = limbTransforms(bindPose());
        for (Mat4& m : inv) m = glm::inverse(m);
        return inv;
    }();
    const std::array<Mat4, kLimbCount> current = limbTransforms(pose);
    for (std::size_t i = 0; i < kLimbCount; ++i) out[i] = current[i] * inverseBind[i];
}

Vec3 limbTip(const std::array<Mat4, kLimbCount>& transforms, Limb limb) {
    const RigLimb& r = humanoidRig()[static_cast<std::size_t>(limb)];
    return Vec3(transforms[static_cast<std::size_t>(limb)] * glm::vec4(r.direction * r.length, 1.0f));
}

}  // namespace engine::anim
