// The rig as data: a bad rig file is refused with the file, line and field; any rig, not only the
// fighter's, drives controllers, poses and skinning by its own bone names.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "AnimTestSupport.h"
#include "anim/Rig.h"
#include "anim/Skeleton.h"

namespace engine::anim {
namespace {

TEST(SkeletonFile, BadRigsNameTheLineAndTheField) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"bones": []})", "rig.json:1:11: bones: expected a non-empty array"},
        {R"({"bones": [], "scale": 2})", "rig.json:1:24: scale: unknown field"},
        {"{\"bones\": [\n {\"name\": \"A\", \"joint\": [0,0,0], \"direction\": [0,1,0], \"length\": 1},\n"
         " {\"name\": \"A\", \"joint\": [0,0,0], \"direction\": [0,1,0], \"length\": 1}]}",
         "rig.json:3:11: bones[1].name: a second bone 'A'"},
        {"{\"bones\": [\n {\"name\": \"A\", \"parent\": \"B\", \"joint\": [0,0,0], \"direction\": [0,1,0], "
         "\"length\": 1},\n {\"name\": \"B\", \"joint\": [0,0,0], \"direction\": [0,1,0], \"length\": 1}]}",
         "rig.json:2:26: bones[0].parent: expected the name of a bone listed before this one"},
        {R"({"bones": [{"name": "A", "direction": [0,1,0], "length": 1}]})", "bones[0].joint: missing"},
        {R"({"bones": [{"name": "A", "joint": [0,0], "direction": [0,1,0], "length": 1}]})",
         "bones[0].joint: expected [x, y, z] numbers"},
        {R"({"bones": [{"name": "A", "joint": [0,0,0], "direction": [0,0,0], "length": 1}]})",
         "bones[0].direction: must not be zero"},
        {R"({"bones": [{"name": "A", "joint": [0,0,0], "direction": [0,1,0], "length": -1}]})",
         "bones[0].length: expected metres"},
        {R"({"bones": [{"name": "A", "joint": [0,0,0], "direction": [0,1,0], "length": 1, "thickness": "x"}]})",
         "bones[0].thickness: expected metres"},
        {R"({"bones": [{"name": "A", "joint": [0,0,0], "direction": [0,1,0], "length": 1, "bind": [0,"x",0]}]})",
         "bones[0].bind: expected [x, y, z] numbers"},
        {R"({"bones": [{"name": "", "joint": [0,0,0], "direction": [0,1,0], "length": 1}]})",
         "bones[0].name: expected a non-empty string"},
        {R"({"bones": [{"name": "A", "joint": [0,0,0], "direction": [0,1,0], "length": 1, "colour": 1}]})",
         "bones[0].colour: unknown field"},
        {R"({"bones": )", "rig.json:1:"},
    };
    for (const auto& c : cases) {
        Skeleton rig;
        rig.bones.resize(2);
        std::string error;
        EXPECT_FALSE(parseSkeleton(c.text, "rig.json", rig, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(rig.size(), 2u) << "a refused file leaves the rig it was given";
    }
    std::string many = R"({"bones": [)";
    for (std::size_t i = 0; i <= kMaxBones; ++i)
        many += (i ? "," : "") + std::string(R"({"name": "B)") + std::to_string(i) +
                R"(", "joint": [0,0,0], "direction": [0,1,0], "length": 1})";
    Skeleton rig;
    std::string error;
    EXPECT_FALSE(parseSkeleton(many + "]}", "rig.json", rig, error));
    EXPECT_NE(error.find("more than 16 bones"), std::string::npos) << error;
    EXPECT_FALSE(loadSkeletonFile("/nonexistent/anim/skeleton.json", rig, error));
    EXPECT_NE(error.find("/nonexistent/anim/skeleton.json: cannot open"), std::string::npos) << error;
}

// A crane, not a fighter: a mast standing on the root and a jib hanging from its top, bound turned
// a quarter to the side.
constexpr const char* kCrane = R"({"bones": [
    {"name": "Mast", "joint": [0, 0, 0], "direction": [0, 3, 0], "length": 2, "thickness": 0.5},
    {"name": "Jib", "parent": "Mast", "joint": [0, 2, 0], "direction": [0, -1, 0], "length": 1, "bind": [0, 0, 90]}
]})";

class OtherRig : public ::testing::Test {
  protected:
    void SetUp() override {
        Skeleton crane;
        std::string error;
        ASSERT_TRUE(parseSkeleton(kCrane, "crane.json", crane, error)) << error;
        useSkeleton(std::move(crane));
    }
    void TearDown() override { useSkeleton(std::move(saved_)); }

  private:
    Skeleton saved_ = skeleton();
};

// Remembered frames give boneFrame's own numbers, bit for bit, as a pose changes under them: a
// parent turned under a child that was not, the root moved alone, bones asked about children first,
// another rig put in use.
TEST(BoneFrameCache, GivesBoneFramesOwnNumbersWhateverChanged) {
    using animtest::bone;
    const struct {
        const char* what;
        void (*change)(Pose&);
    } steps[] = {
        {"the first look", [](Pose&) {}},
        {"nothing changed", [](Pose&) {}},
        {"a forearm bent", [](Pose& p) { p[bone("LowerArmR")] = Vec3(120.f, 0.f, 0.f); }},
        {"the shoulder above it turned", [](Pose& p) { p[bone("UpperArmR")] = Vec3(30.f, 0.f, -12.f); }},
        {"the hips turned", [](Pose& p) { p[bone("Hips")] = Vec3(0.f, 15.f, 0.f); }},
        {"the root moved alone", [](Pose& p) { p.rootOffset = Vec3(0.f, -0.1f, 0.2f); }},
        {"the spine turned, the legs not", [](Pose& p) { p[bone("Spine")] = Vec3(-6.f, -30.f, 4.f); }},
        {"the hips back", [](Pose& p) { p[bone("Hips")] = Vec3(0.f); }},
    };
    BoneFrameCache cache;
    Pose pose;
    const auto expectSame = [&](const char* what) {
        for (std::size_t b = skeleton().size(); b-- > 0;) {
            const BoneFrame want = boneFrame(pose, b);
            const BoneFrame got = cache.frame(pose, b);
            EXPECT_EQ(std::memcmp(&got.joint, &want.joint, sizeof(Vec3)), 0) << what << ", bone " << b;
            EXPECT_EQ(std::memcmp(&got.rotation, &want.rotation, sizeof(Quat)), 0) << what << ", bone " << b;
        }
    };
    for (const auto& step : steps) {
        step.change(pose);
        expectSame(step.what);
    }
    // The crane's first two bones hang as the fighter's do, from other joints.
    const Skeleton fighter = skeleton();
    Skeleton crane;
    std::string error;
    ASSERT_TRUE(parseSkeleton(kCrane, "crane.json", crane, error)) << error;
    useSkeleton(std::move(crane));
    expectSame("on the crane");
    useSkeleton(fighter);
}

TEST_F(OtherRig, ItsBonesDriveControllersPosesAndSkinning) {
    ASSERT_EQ(skeleton().size(), 2u);
    EXPECT_EQ(skeleton().find("Jib"), 1);
    EXPECT_EQ(skeleton().find("UpperArmR"), kNoBone);
    EXPECT_EQ(skeleton()[1].parent, 0);
    EXPECT_EQ(skeleton()[0].thickness, 0.5f);
    EXPECT_EQ(skeleton()[1].thickness, 0.f) << "thickness may be left out";

    // A controller names the crane's bones; the fighter's are unknown to it.
    const char* controller = R"({"entry": "S", "clips": [{"name": "c", "length": 1,
        "keyframes": [{"time": 0, "limbs": {"Jib": [90, 0, 0]}}]}], "states": [{"name": "S", "clip": "c"}]})";
    auto good = parseController(controller, "crane_controller.json");
    ASSERT_TRUE(good.ok()) << good.error;
    const Pose pose = good.controller->clips[0].sample(0.f);
    EXPECT_EQ(pose[1], Vec3(90, 0, 0));
    auto bad = parseController(R"({"entry": "S", "clips": [{"name": "c", "length": 1,
        "keyframes": [{"time": 0, "limbs": {"UpperArmR": [1, 0, 0]}}]}], "states": [{"name": "S", "clip": "c"}]})",
                               "crane_controller.json");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("unknown limb 'UpperArmR'"), std::string::npos) << bad.error;

    // +X pitches a hanging bone's tip forward: the jib swung by 90 degrees reaches out along -Z from
    // the mast's top.
    const BoneMatrices at = boneTransforms(pose);
    EXPECT_LT(glm::distance(boneTip(at, 0), Vec3(0, 2, 0)), 1e-5f);
    EXPECT_LT(glm::distance(boneTip(at, 1), Vec3(0, 2, -1)), 1e-5f);
    const BoneFrame jib = boneFrame(pose, 1);
    EXPECT_LT(glm::distance(jib.joint, Vec3(0, 2, 0)), 1e-5f);

    // The bind pose is the rig's own, and skinning carries a bind-pose tip to the posed one.
    EXPECT_EQ(bindPose()[1], Vec3(0, 0, 90));
    EXPECT_EQ(bindPose()[0], Vec3(0.f));
    BoneMatrices skin{};
    skinMatrices(pose, skin);
    const Vec3 bindTip = boneTip(boneTransforms(bindPose()), 1);
    EXPECT_LT(glm::distance(bindTip, Vec3(1, 2, 0)), 1e-5f) << "bound turned towards +X";
    EXPECT_LT(glm::distance(Vec3(skin[1] * Vec4(bindTip, 1.f)), Vec3(0, 2, -1)), 1e-5f);
}

}  // namespace
}  // namespace engine::anim
