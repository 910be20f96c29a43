// Pose maths over the installed rig (Skeleton.h): where each bone is in a pose, and the matrices
// that skin a mesh modelled in the rig's bind pose. Game code reads hand and foot positions from the
// same numbers the renderer draws with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "anim/Pose.h"
#include "anim/Skeleton.h"
#include "core/Math.h"

namespace engine::anim {

using BoneMatrices = std::array<Mat4, kMaxBones>;

// Bone-local to model space for every bone: the origin is the bone's joint and the local axes are
// the rest axes (the bone runs along `direction * length`). Parents come before children in the
// rig, so one pass suffices.
BoneMatrices boneTransforms(const Pose& pose);

// One bone's transform of boneTransforms as a joint position and a rotation (model space),
// computing only its chain up to the root (a hand needs four of eleven bones).
struct BoneFrame {
    Vec3 joint{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
BoneFrame boneFrame(const Pose& pose, std::size_t bone);

// boneFrame with what it found remembered per bone: a bone whose angles are bit for bit those of
// last time, under a chain whose angles are too, is not turned again, and its joint is not turned
// again while its parent's rotation is the one it was. One body's bone attachments share one, so
// the bones their chains have in common are worked out once between them, and a held pose not at
// all. The same numbers as boneFrame, whatever the poses asked about.
class BoneFrameCache {
  public:
    BoneFrame frame(const Pose& pose, std::size_t bone);

  private:
    static constexpr std::uint64_t kRootStamp = 1;  // what a chain's first bone hangs from
    struct Entry {
        Vec3 angles{0.0f};
        std::uint64_t above = 0;  // the stamp of its parent (or kRootStamp) it was made under
        std::uint64_t stamp = 0;  // 0: never made
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 joint{0.0f};  // its rig joint turned by its parent's rotation
    };
    std::array<Entry, kMaxBones> entries_{};
    std::uint64_t stamps_ = kRootStamp;
    std::uint64_t rig_ = 0;  // the rig it was made for (useSkeleton counts them)
};

// The model-space position of a bone's tip.
Vec3 boneTip(const BoneMatrices& transforms, std::size_t bone);

// The skeleton is authored facing -Z and scene objects face +Z: this carries model space into the
// space of the object that carries the model, drawn `scale` times the rig's own size.
Mat4 rigToObject(float scale);
Quat rigToObjectRotation();

// The rotation an Euler triple (degrees) stands for, in the order described in Skeleton.h.
Quat boneRotation(const Vec3& eulerDegrees);

// The pose skinned meshes are modelled in: each bone at its `bind` rotation.
const Pose& bindPose();

// The matrices that carry a bind-pose vertex of each bone to where the pose puts it (the pose's bone
// transform times the inverse of the bind pose's), in model space. Bones past the rig's are left.
void skinMatrices(const Pose& pose, BoneMatrices& out);

}  // namespace engine::anim
