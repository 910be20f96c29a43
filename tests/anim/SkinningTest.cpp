// Skin matrices: the bind pose leaves a mesh where it was modelled; any other pose carries each
// bind-pose point of a limb to where that limb's transform puts it.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "anim/Rig.h"

namespace engine::anim {
namespace {

using animtest::bone;

TEST(Skinning, TheBindPoseMovesNothing) {
    BoneMatrices skin{};
    skinMatrices(bindPose(), skin);
    ASSERT_FALSE(skeleton().empty());
    for (std::size_t b = 0; b < skeleton().size(); ++b)
        for (int c = 0; c < 4; ++c) EXPECT_LT(glm::length(skin[b][c] - Mat4(1.f)[c]), 1e-5f);
}

TEST(Skinning, ABindPoseFistGoesWhereThePoseSendsTheFist) {
    const auto bind = boneTransforms(bindPose());
    const struct {
        std::size_t limb;
        Vec3 euler;
    } cases[] = {
        {bone("LowerArmR"), {115, 0, 0}}, {bone("UpperArmL"), {88, 0, 12}}, {bone("UpperLegR"), {-35, 0, 0}}};
    for (const auto& c : cases) {
        Pose pose;
        pose[c.limb] = c.euler;
        pose.rootOffset = {0, -0.05f, 0.1f};
        BoneMatrices skin{};
        skinMatrices(pose, skin);
        for (std::size_t l : {bone("LowerArmR"), bone("LowerArmL"), bone("LowerLegR"), bone("Head")}) {
            const Vec3 bindTip = boneTip(bind, l);
            const Vec3 posed = Vec3(skin[l] * Vec4(bindTip, 1.f));
            EXPECT_LT(glm::length(posed - boneTip(boneTransforms(pose), l)), 1e-5f) << skeleton()[l].name;
        }
    }
}

}  // namespace
}  // namespace engine::anim
