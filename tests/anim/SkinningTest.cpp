// Skin matrices: the bind pose leaves a mesh where it was modelled; any other pose carries each
// bind-pose point of a limb to where that limb's transform puts it.
#include <gtest/gtest.h>

#include "anim/Rig.h"

namespace engine::anim {
namespace {

TEST(Skinning, TheBindPoseMovesNothing) {
    std::array<Mat4, kLimbCount> skin{};
    skinMatrices(bindPose(), skin);
    for (const Mat4& m : skin)
        for (int c = 0; c < 4; ++c) EXPECT_LT(glm::length(m[c] - Mat4(1.f)[c]), 1e-5f);
}

TEST(Skinning, ABindPoseFistGoesWhereThePoseSendsTheFist) {
    const auto bind = limbTransforms(bindPose());
    const struct {
        Limb limb;
        Vec3 euler;
    } cases[] = {
        {Limb::LowerArmR, {115, 0, 0}}, {Limb::UpperArmL, {88, 0, 12}}, {Limb::UpperLegR, {-35, 0, 0}}};
    for (const auto& c : cases) {
        Pose pose;
        pose[c.limb] = c.euler;
        pose.rootOffset = {0, -0.05f, 0.1f};
        std::array<Mat4, kLimbCount> skin{};
        skinMatrices(pose, skin);
        for (Limb l : {Limb::LowerArmR, Limb::LowerArmL, Limb::LowerLegR, Limb::Head}) {
            const Vec3 bindTip = limbTip(bind, l);
            const Vec3 posed = Vec3(skin[static_cast<std::size_t>(l)] * Vec4(bindTip, 1.f));
            EXPECT_LT(glm::length(posed - limbTip(limbTransforms(pose), l)), 1e-5f) << limbName(l);
        }
    }
}

}  // namespace
}  // namespace engine::anim
