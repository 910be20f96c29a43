#include "anim/Rig.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "core/SameBits.h"

namespace engine::anim {
namespace {

Skeleton& installedRig() {
    static Skeleton rig;
    return rig;
}

// Worked out once per rig, so that a frame's skinning is only the pose's own transforms, and a
// bone's frame only the bones of its chain.
struct BindCache {
    Pose pose;
    BoneMatrices inverse{};
    // Per bone, the bones from the root down to it, and how many.
    std::array<std::array<std::uint8_t, kMaxBones>, kMaxBones> chains{};
    std::array<std::uint8_t, kMaxBones> chainLengths{};
    std::uint64_t rig = 0;  // counts the rigs used: what is remembered of one is of no other
};

BindCache& bindCache() {
    static BindCache cache;
    return cache;
}

// The cosine and sine of half an angle in radians. Most of a pose's angles are exactly zero (a
// forearm only bends), and those need no sine.
struct HalfTurn {
    float c = 1.0f;
    float s = 0.0f;
};
HalfTurn halfTurn(float radians) {
    const float half = radians * 0.5f;
    if (half == 0.0f) return {1.0f, half};
    return {std::cos(half), std::sin(half)};
}

// The first bone of a chain hangs from the model root, unturned: no product with the identity.
BoneFrame hangFromRoot(const Vec3& rootOffset, const Vec3& joint, const Vec3& angles) {
    BoneFrame f;
    f.joint = rootOffset;
    f.joint += joint;
    f.rotation = boneRotation(angles);
    return f;
}

// Each next bone hangs from its parent's frame.
void hang(BoneFrame& f, const Vec3& joint, const Vec3& angles) {
    f.joint += f.rotation * joint;
    f.rotation = f.rotation * boneRotation(angles);
}

}  // namespace

const Skeleton& skeleton() {
    return installedRig();
}

void useSkeleton(Skeleton rig) {
    installedRig() = std::move(rig);
    BindCache& cache = bindCache();
    ++cache.rig;
    cache.pose = Pose{};
    for (std::size_t i = 0; i < skeleton().size(); ++i) cache.pose[i] = skeleton()[i].bind;
    cache.inverse = boneTransforms(cache.pose);
    for (Mat4& m : cache.inverse) m = glm::inverse(m);
    for (std::size_t i = 0; i < skeleton().size(); ++i) {
        std::array<std::uint8_t, kMaxBones> up{};
        std::size_t length = 0;
        for (int b = static_cast<int>(i); b != kNoBone && length < kMaxBones;
             b = skeleton()[static_cast<std::size_t>(b)].parent)
            up[length++] = static_cast<std::uint8_t>(b);
        cache.chainLengths[i] = static_cast<std::uint8_t>(length);
        for (std::size_t k = 0; k < length; ++k) cache.chains[i][k] = up[length - 1 - k];
    }
}

Quat boneRotation(const Vec3& eulerDegrees) {
    // The product yaw * pitch * roll of the three turns about the axes, written out: the terms the
    // axes make zero are left out, so each value is the one the full product gives (a zero may
    // differ in its sign).
    const Vec3 r = glm::radians(eulerDegrees);
    const HalfTurn x = halfTurn(r.x);
    const HalfTurn y = halfTurn(r.y);
    const HalfTurn z = halfTurn(r.z);
    const float w1 = y.c * x.c;
    const float x1 = y.c * x.s;
    const float y1 = y.s * x.c;
    const float z1 = -(y.s * x.s);
    return Quat(w1 * z.c - z1 * z.s, x1 * z.c + y1 * z.s, y1 * z.c - x1 * z.s, w1 * z.s + z1 * z.c);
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
    BoneFrame f;
    f.joint = pose.rootOffset;
    if (bone >= rig.size()) return f;
    // The chain from the root down to the bone.
    const BindCache& cache = bindCache();
    const std::array<std::uint8_t, kMaxBones>& chain = cache.chains[bone];
    const std::size_t length = cache.chainLengths[bone];
    f = hangFromRoot(pose.rootOffset, rig[chain[0]].joint, pose.rotations[chain[0]]);
    for (std::size_t k = 1; k < length; ++k) hang(f, rig[chain[k]].joint, pose.rotations[chain[k]]);
    return f;
}

BoneFrame BoneFrameCache::frame(const Pose& pose, std::size_t bone) {
    const Skeleton& rig = skeleton();
    const BindCache& cache = bindCache();
    if (bone >= rig.size()) return boneFrame(pose, bone);
    if (rig_ != cache.rig) {
        entries_ = {};
        rig_ = cache.rig;
    }
    // A bone's rotation hangs on its angles and its parent's rotation, its joint turned by that
    // parent's rotation on the parent's alone: both are remembered. The root offset moves every
    // joint, so the chain's joints are summed every time, from the root down as boneFrame does. A
    // stamp names what an entry was made from: made again, it takes a new one, and so every entry
    // below it, made under the old one, is made again too.
    const std::array<std::uint8_t, kMaxBones>& chain = cache.chains[bone];
    const std::size_t length = cache.chainLengths[bone];
    BoneFrame f;
    f.joint = pose.rootOffset;
    std::uint64_t above = kRootStamp;
    const Entry* parent = nullptr;
    for (std::size_t k = 0; k < length; ++k) {
        const std::size_t i = chain[k];
        Entry& e = entries_[i];
        const Vec3& angles = pose.rotations[i];
        const bool sameParent = e.stamp != 0 && e.above == above;
        // As boneFrame works it out: the chain's first bone hangs from the model root unturned.
        if (!sameParent) e.joint = parent ? parent->rotation * rig[i].joint : rig[i].joint;
        if (!sameParent || !sameBits(e.angles, angles)) {
            e.rotation = parent ? parent->rotation * boneRotation(angles) : boneRotation(angles);
            e.angles = angles;
            e.above = above;
            e.stamp = ++stamps_;
        }
        f.joint += e.joint;
        above = e.stamp;
        parent = &e;
    }
    f.rotation = parent->rotation;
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
