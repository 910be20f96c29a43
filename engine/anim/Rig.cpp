#include "anim/Rig.h"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>

namespace engine::anim {
namespace {

Skeleton& installedRig() {
    static Skeleton rig;
    return rig;
}

// Worked out once per rig, so that a frame's skinning is only the pose's own transforms.
struct BindCache {
    Pose pose;
    BoneMatrices inverse{};
};

BindCache& bindCache() {
    static BindCache cache;
    return cache;
}

}  // namespace

const Skeleton& skeleton() {
    return installedRig();
}

void useSkeleton(Skeleton rig) {
    installedRig() = std::move(rig);
    BindCache& cache = bindCache();
    cache.pose = Pose{};
    for (std::size_t i = 0; i < skeleton().size(); ++i) cache.pose[i] = skeleton()[i].bind;
    cache.inverse = boneTransforms(cache.pose);
    for (Mat4& m : cache.inverse) m = glm::inverse(m);
}

Quat boneRotation(const Vec3& eulerDegrees) {
    const Vec3 r = glm::radians(eulerDegrees);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

BoneMatrices boneTransforms(const Pose& pose) {
    const Skeleton& rig = skeleton();
    BoneMatrices out{};
    const Mat4 root = glm::translate(Mat4(1.0f), pose.rootOffset);
    for (std::size_t i = 0; i < rig.size(); ++i) {
        const Bone& bone = rig[i];
        const Mat4& parent = bone.parent == kNoBone ? root : out[static_cast<std::size_t>(bone.parent)];
        out[i] = glm::translate(parent, bone.joint) * glm::mat4_cast(boneRotation(pose.rotations[i]));
    }
    return out;
}

Quat rigToObjectRotation() {
    return glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
}

Mat4 rigToObject(float scale) {
    return glm::mat4_cast(rigToObjectRotation()) * glm::scale(Mat4(1.0f), Vec3(scale));
}

BoneFrame boneFrame(const Pose& pose, std::size_t bone) {
    const Skeleton& rig = skeleton();
    // The chain from the bone up, then applied from the root down.
    std::array<std::size_t, kMaxBones> chain{};
    std::size_t length = 0;
    for (int b = bone < rig.size() ? static_cast<int>(bone) : kNoBone; b != kNoBone && length < kMaxBones;
         b = rig[static_cast<std::size_t>(b)].parent)
        chain[length++] = static_cast<std::size_t>(b);
    BoneFrame f;
    f.joint = pose.rootOffset;
    while (length > 0) {
        const std::size_t i = chain[--length];
        f.joint += f.rotation * rig[i].joint;
        f.rotation = f.rotation * boneRotation(pose.rotations[i]);
    }
    return f;
}

const Pose& bindPose() {
    return bindCache().pose;
}

void skinMatrices(const Pose& pose, BoneMatrices& out) {
    const BoneMatrices current = boneTransforms(pose);
    const BoneMatrices& inverseBind = bindCache().inverse;
    for (std::size_t i = 0; i < skeleton().size(); ++i) out[i] = current[i] * inverseBind[i];
}

Vec3 boneTip(const BoneMatrices& transforms, std::size_t bone) {
    const Bone& b = skeleton()[bone];
    return Vec3(transforms[bone] * glm::vec4(b.direction * b.length, 1.0f));
}

}  // namespace engine::anim
