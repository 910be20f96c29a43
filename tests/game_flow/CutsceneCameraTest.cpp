// The intro camera between and after its keys, and the end of the cutscene it triggers.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "flow/CutsceneCamera.h"

namespace flowtest {
namespace {

using engine::Vec3;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Flight {
    FlowWorld f;
    engine::GameObject* end = nullptr;
    game::CutsceneCamera* camera = nullptr;

    Flight(std::vector<float> times, std::vector<Vec3> positions, std::vector<Vec3> rotations) {
        end = f.world.createObject("End");
        end->setActive(false);
        f.world.awaken(end);
        engine::GameObject* o = f.world.createObject("Camera");
        camera = o->addComponent<game::CutsceneCamera>();
        camera->times = std::move(times);
        camera->positions = std::move(positions);
        camera->rotations = std::move(rotations);
        camera->activateAtEnd = end;
        f.world.awaken(o);
    }
    Vec3 position() const { return camera->gameObject().position(); }
    Vec3 forward() const { return camera->gameObject().forward(); }
};

TEST(CutsceneCameraTest, StartsOnItsFirstKeyAndEasesThroughTheMiddle) {
    Flight c({0.f, 2.f}, {Vec3(0, 2, -10), Vec3(10, 4, 0)}, {Vec3(0, 0, 0), Vec3(0, 90, 0)});
    expectNear(c.position(), Vec3(0, 2, -10));
    c.f.world.frame(0.5f);
    // a quarter of the way in time, less than a quarter of the way in space: it eases in
    EXPECT_LT(c.position().x, 2.5f);
    EXPECT_GT(c.position().x, 0.f);
    c.f.world.frame(0.5f);
    expectNear(c.position(), Vec3(5, 3, -5));
    expectNear(c.forward(), glm::normalize(Vec3(1, 0, 1)));
    EXPECT_FALSE(c.end->activeSelf());
}

TEST(CutsceneCameraTest, EndsOnItsLastKeyAndSwitchesTheEndOnOnce) {
    Flight c({0.f, 1.f}, {Vec3(0, 1, 0), Vec3(0, 1, 5)}, {Vec3(0), Vec3(20, 0, 0)});
    c.f.world.frame(0.6f);
    EXPECT_FALSE(c.end->activeSelf());
    c.f.world.frame(0.6f);
    EXPECT_TRUE(c.end->activeSelf());
    EXPECT_TRUE(c.camera->finished());
    expectNear(c.position(), Vec3(0, 1, 5));
    // switched off again by someone else, it stays off: the flight is over
    c.end->setActive(false);
    c.f.world.frame(0.6f);
    EXPECT_FALSE(c.end->activeSelf());
}

TEST(CutsceneCameraTest, WithoutKeysTheCutsceneEndsAtOnce) {
    Flight c({}, {}, {});
    c.f.world.frame(1.f / 60);
    EXPECT_TRUE(c.end->activeSelf());
}

TEST(CutsceneCameraTest, UnevenKeyListsUseTheKeysAllThreeHave) {
    Flight c({0.f, 1.f, 2.f}, {Vec3(0), Vec3(1, 0, 0)}, {Vec3(0), Vec3(0), Vec3(0)});
    c.f.world.frame(1.5f);
    EXPECT_TRUE(c.end->activeSelf());
    expectNear(c.position(), Vec3(1, 0, 0));
}

}  // namespace
}  // namespace flowtest
