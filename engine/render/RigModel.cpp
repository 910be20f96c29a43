/*
 * Turns an animator's pose into a list of primitive draws, one body part at a time. The pose gives
 * a transform for each limb, the object's world matrix places them all, and each limb becomes one
 * or two scaled primitives added to the caller's list. Colour, flash and alpha are worked out at
 * the same time, so a draw needs nothing more from the component.
 */
#include "render/RigModel.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "anim/AnimatorComponent.h"
#include "anim/Rig.h"
#include "core/GameObject.h"

namespace engine::render {

using anim::Limb;

void RigModel::appendMeshes(std::vector<MeshDraw>& out) const {
    // Stands in for the pose of an object without an animator, so the model still appears, at
    // rest.
    static const anim::Pose restPose{};
    const auto* animator = gameObject().getComponent<anim::AnimatorComponent>();
    const anim::Pose& pose = animator ? animator->pose() : restPose;
    const auto limbs = anim::limbTransforms(pose);
    const auto& rig = anim::humanoidRig();
    // The rig is authored facing -Z; the game's objects face +Z.
    Mat4 base = gameObject().localToWorld() * glm::rotate(Mat4(1.f), glm::pi<float>(), Vec3(0, 1, 0)) *
                glm::scale(Mat4(1.f), Vec3(height));
    // Clamped because a lift above 1 would carry the mix past white.
    const float lift = std::clamp(flash, 0.f, 1.f);
    const float a = std::clamp(alpha, 0.f, 1.f);
    const bool shadow = a >= 1.f;
    auto tint = [&](Vec3 c) { return Vec4(glm::mix(c, Vec3(1.f), lift), a); };
    // The rig table, the transforms and the Limb enum share one numbering, so they must be
    // reordered together.
    for (std::size_t i = 0; i < anim::kLimbCount; ++i) {
        const anim::RigLimb& r = rig[i];
        auto limb = static_cast<Limb>(i);
        Vec3 color = bodyColor;
        // Relies on the enum's order: each limb from UpperLegL on takes the leg colour unless a
        // later test replaces it.
        if (limb >= Limb::UpperLegL) color = legColor;
        if (limb == Limb::UpperArmL || limb == Limb::UpperArmR || limb == Limb::LowerArmL || limb == Limb::LowerArmR)
            color = skinColor;
        // Must follow the skin test, which also matches the upper arms: a body red of 0.8 gives
        // sleeves of 0.72.
        if (limb == Limb::UpperArmL || limb == Limb::UpperArmR) color = bodyColor * 0.9f;
        Mat4 joint = base * limbs[i];
        Vec3 mid = r.direction * (r.length * 0.5f);
        if (limb == Limb::Head) {
            Mat4 m = glm::translate(joint, mid + Vec3(0, 0.05f, 0)) * glm::scale(Mat4(1.f), Vec3(r.thickness * 1.25f));
            out.push_back({Primitive::Sphere, m, tint(skinColor), shadow});
            continue;
        }
        if (limb == Limb::Hips || limb == Limb::Spine) {
            Mat4 m = glm::translate(joint, mid) *
                     glm::scale(Mat4(1.f), Vec3(r.thickness * 1.35f, r.length * 1.05f, r.thickness * 0.8f));
            out.push_back({Primitive::Box, m, tint(limb == Limb::Hips ? legColor : color), shadow});
            continue;
        }
        // The length goes into the Y scale and nothing turns the capsule towards r.direction, so
        // it fits limbs lying along their joint's Y axis.
        Mat4 m = glm::translate(joint, mid) * glm::scale(Mat4(1.f), Vec3(r.thickness, r.length * 0.5f, r.thickness));
        out.push_back({Primitive::Capsule, m, tint(color), shadow});
        Vec3 tip = r.direction * r.length;
        if (limb == Limb::LowerArmL || limb == Limb::LowerArmR) {
            Mat4 g = glm::translate(joint, tip) * glm::scale(Mat4(1.f), Vec3(0.17f));
            out.push_back({Primitive::Sphere, g, tint(gloveColor), shadow});
        } else if (limb == Limb::LowerLegL || limb == Limb::LowerLegR) {
            // Moved towards -Z, the rig's front, so the boot reaches forward of the ankle; base
            // then turns it to +Z.
            Mat4 b = glm::translate(joint, tip + Vec3(0, 0.03f, -0.06f)) * glm::scale(Mat4(1.f), Vec3(0.14f, 0.08f, 0.26f));
            out.push_back({Primitive::Box, b, tint(legColor * 0.6f), shadow});
        }
    }
}

void RigModel::reflect(TypeBuilder<RigModel>& t) {
    t.field("bodyColor", &RigModel::bodyColor);
    t.field("legColor", &RigModel::legColor);
    t.field("skinColor", &RigModel::skinColor);
    t.field("gloveColor", &RigModel::gloveColor);
    t.field("height", &RigModel::height);
    t.field("flash", &RigModel::flash);
    t.field("alpha", &RigModel::alpha);
}

void registerRigModelType() { Registry::get().add<RigModel>("RigModel"); }

}  // namespace engine::render
