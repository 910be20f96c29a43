// The one humanoid rig every fighter uses: where each limb hangs, how long and thick it is. The
// renderer draws each limb as a box; the game reads fist and foot positions from the same numbers.
//
// Model space: Y up, the fighter faces -Z, +X is the fighter's right; feet on y = 0 at rest.
// A limb's Euler angles (degrees, relative to its parent) apply roll (Z) first, then pitch (X),
// then yaw (Y). For a limb hanging down, +X swings its tip forward, +Z swings it towards the
// fighter's right, +Y turns it to the fighter's left. For spine and head (pointing up) +X leans back.
#pragma once

#include <array>

#include "anim/Pose.h"
#include "core/Math.h"

namespace engine::anim {

struct RigLimb {
    Limb parent = Limb::Count;          // Count: attached to the model root
    Vec3 joint{0.0f};                   // joint position relative to the parent's joint, at rest
    Vec3 direction{0.0f, -1.0f, 0.0f};  // unit vector from the joint towards the limb's tip
    float length = 0.0f;
    float thickness = 0.0f;
};

const std::array<RigLimb, kLimbCount>& humanoidRig();

// Limb-local to model space for every limb: the origin is the limb's joint and the local axes are
// the rest axes (the limb runs along `direction * length`). Parents come before children in Limb
// order, so one pass suffices.
std::array<Mat4, kLimbCount> limbTransforms(const Pose& pose);

// One limb's transform of limbTransforms as a joint position and a rotation (model space),
// computing only its chain up to the root (a fist needs four of the eleven limbs).
struct LimbFrame {
    Vec3 joint{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
LimbFrame limbFrame(const Pose& pose, Limb limb);

// The model-space position of a limb's tip (a fist for a lower arm, a foot for a lower leg).
Vec3 limbTip(const std::array<Mat4, kLimbCount>& transforms, Limb limb);

// The skeleton is authored facing -Z and scene objects face +Z: this carries model space into the
// space of the object that carries the model, drawn `scale` times the rig's own size.
Mat4 rigToObject(float scale);
Quat rigToObjectRotation();

// The rotation an Euler triple (degrees) stands for, in the order described above.
Quat limbRotation(const Vec3& eulerDegrees);

// The pose skinned meshes are modelled in: arms out to the sides and legs a little apart, so that no
// limb touches the body and every surface point belongs clearly to its own limbs.
const Pose& bindPose();

// The matrices that carry a bind-pose vertex of each limb to where the pose puts it (the pose's limb
// transform times the inverse of the bind pose's), in model space.
void skinMatrices(const Pose& pose, std::array<Mat4, kLimbCount>& out);

}  // namespace engine::anim
