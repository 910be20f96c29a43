// What the desktop hands the renderer: which camera and light, where meshes land, what is left out.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "anim/Rig.h"
#include "anim/Skeleton.h"
#include "app/Registration.h"
#include "app/SceneCollector.h"
#include "core/World.h"
#include "render/MeshRenderer.h"
#include "render/SkinnedMesh.h"
#include "render/SkinnedModel.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using engine::render::CameraComponent;
using engine::render::LightComponent;
using engine::render::MeshRenderer;

// Each test builds a scene in its own world, wakes it, and reads back what one collect() call
// gathers. The world and the collector are fresh for every test, but the registered types, the
// mesh library and the rig in use are shared by the whole program. A test that changes the rig
// therefore has to put the old one back.
class SceneCollectorTest : public ::testing::Test {
  protected:
    void SetUp() override { app::registerAllTypes(); }
    // Makes a root object, so its local position is also its world position. It is not awake yet:
    // tests add components first, then call world.awaken().
    GameObject* object(const char* name, Vec3 position = Vec3(0.f)) {
        GameObject* o = world.createObject(name);
        o->localPosition = position;
        return o;
    }
    engine::World world;
    app::SceneCollector collector;
};

// The untagged camera is made and woken first, so the tagged one has to win by its tag and not by
// order.
TEST_F(SceneCollectorTest, TheTaggedCameraWinsWhileActive) {
    GameObject* first = object("First", {1, 0, 0});
    first->addComponent<CameraComponent>()->fieldOfView = 50.f;
    GameObject* main = object("Main", {0, 5, -8});
    main->setTag("MainCamera");
    main->localRotation = engine::eulerDegrees({20, 30, 0});
    auto* mainCamera = main->addComponent<CameraComponent>();
    mainCamera->fieldOfView = 70.f;
    mainCamera->farClip = 90.f;
    world.awaken(first);
    world.awaken(main);

    const auto& frame = collector.collect(world, nullptr);
    EXPECT_TRUE(collector.hadCamera());
    EXPECT_EQ(frame.camera.position, Vec3(0, 5, -8));
    EXPECT_FLOAT_EQ(frame.camera.fovY, 70.f);
    EXPECT_FLOAT_EQ(frame.camera.farZ, 90.f);
    // Compares where the two rotations send +Z, not the quaternions, since q and -q are the same
    // turn.
    EXPECT_LT(glm::length(frame.camera.rotation * Vec3(0, 0, 1) - main->forward()), 1e-5f);

    // Two ways out of the running: an inactive object, then a disabled component on an object that
    // is still active. With both cameras gone, collect() still runs and hadCamera() reports the
    // lack.
    main->setActive(false);
    EXPECT_EQ(collector.collect(world, nullptr).camera.position, Vec3(1, 0, 0));
    first->getComponent<CameraComponent>()->setEnabled(false);
    collector.collect(world, nullptr);
    EXPECT_FALSE(collector.hadCamera());
}

TEST_F(SceneCollectorTest, MeshesSitInTheirObjectsWithOffsetRotationAndSize) {
    GameObject* o = object("Crate", {1, 2, 3});
    o->localRotation = engine::eulerDegrees({0, 90, 0});  // +X turns to -Z
    auto* mesh = o->addComponent<MeshRenderer>();
    mesh->offset = Vec3(0, 1, 0);
    mesh->size = Vec3(2, 1, 1);
    mesh->color = Vec3(0.2f, 0.4f, 0.6f);
    mesh->alpha = 0.5f;
    GameObject* hidden = object("Hidden");
    hidden->addComponent<MeshRenderer>();
    hidden->setActive(false);
    world.awaken(o);
    world.awaken(hidden);

    const auto& frame = collector.collect(world, nullptr);
    // The inactive crate must not count. This is an ASSERT because the next line indexes the list.
    ASSERT_EQ(frame.meshes.size(), 1u);
    const auto& draw = frame.meshes[0];
    // The box's +X face centre: scaled to 1, lifted by the offset, turned and moved with the object.
    const Vec4 face = draw.model * Vec4(0.5f, 0, 0, 1);
    // By numbers: (0.5, 0, 0) scales to (1, 0, 0), the offset makes it (1, 1, 0), the quarter turn
    // (0, 1, -1), and the object's position (1, 3, 2).
    EXPECT_LT(glm::length(Vec3(face) - Vec3(1, 3, 2)), 1e-5f);
    EXPECT_EQ(draw.color, Vec4(0.2f, 0.4f, 0.6f, 0.5f));

    // The size is along the mesh's own axes; its rotation turns it inside the object: the long
    // +X side rolls up to +Y above the offset.
    mesh->rotation = Vec3(0, 0, 90);
    // Size applies before the mesh's rotation: (0.5, 0, 0) becomes (1, 0, 0), then (0, 1, 0), and
    // (0, 2, 0) with the offset. The object's turn about Y leaves that alone. Scaling after the
    // roll would reach only half as far up.
    const Vec4 rolled = collector.collect(world, nullptr).meshes[0].model * Vec4(0.5f, 0, 0, 1);
    EXPECT_LT(glm::length(Vec3(rolled) - Vec3(1, 2 + 1 + 1, 3)), 1e-5f);
}

TEST_F(SceneCollectorTest, FightersLightAndSkyCome) {
    GameObject* fighter = object("Fighter");
    engine::render::SkinnedMeshLibrary::get().setDirectory(BRAWLER_MESH_DIR);
    fighter->addComponent<engine::render::SkinnedModel>()->mesh = "boxer";
    GameObject* sun = object("Sun");
    // A light shines along its object's +Z, which this pitch turns to -Y.
    sun->localRotation = engine::eulerDegrees({90, 0, 0});  // pointing straight down
    auto* light = sun->addComponent<LightComponent>();
    light->sky = Vec3(0.1f, 0.2f, 0.3f);
    world.awaken(fighter);
    world.awaken(sun);

    const auto& frame = collector.collect(world, nullptr);
    ASSERT_EQ(frame.skinned.size(), 1u) << "a fighter is one skinned draw";
    EXPECT_NE(frame.skinned[0].mesh, nullptr);
    EXPECT_LT(glm::length(frame.light.direction - Vec3(0, -1, 0)), 1e-5f);
    EXPECT_EQ(frame.light.clearColor, Vec4(0.1f, 0.2f, 0.3f, 1.f));

    EXPECT_EQ(collector.collect(world, nullptr).skinned.size(), 1u) << "buffers refill, they do not pile up";
}

// A mesh is skinned to the rig it was generated for: drawn as modelled while no rig is in use, posed
// by the rig when it matches, and left out under another rig rather than torn apart.
TEST_F(SceneCollectorTest, ASkinnedMeshIsDrawnOnlyUnderItsOwnRig) {
    GameObject* fighter = object("Fighter");
    engine::render::SkinnedMeshLibrary::get().setDirectory(BRAWLER_MESH_DIR);
    fighter->addComponent<engine::render::SkinnedModel>()->mesh = "boxer";
    world.awaken(fighter);
    // A copy, because useSkeleton() below replaces the rig for the whole program.
    const engine::anim::Skeleton before = engine::anim::skeleton();
    // Swaps the rig under the same live fighter and collects again. Null text leaves the rig
    // empty, which stands for no rig in use. The list is returned by value, so each case keeps its
    // own.
    const auto draws = [&](const char* rigText) {
        engine::anim::Skeleton rig;
        std::string error;
        if (rigText) {
            EXPECT_TRUE(engine::anim::parseSkeleton(rigText, "rig.json", rig, error)) << error;
        }
        engine::anim::useSkeleton(std::move(rig));
        return collector.collect(world, nullptr).skinned;
    };
    // Builds a rig of eleven bones, B0 to B10, as many as the mesh reports below.
    std::string eleven = R"({"bones": [)";
    for (int i = 0; i < 11; ++i)
        eleven += (i ? "," : "") + std::string(R"({"name": "B)") + std::to_string(i) +
                  R"(", "joint": [0, 0.1, 0], "direction": [0, 1, 0], "length": 0.1, "bind": [5, 0, 0]})";
    eleven += "]}";

    const auto unposed = draws(nullptr);
    ASSERT_EQ(unposed.size(), 1u);
    EXPECT_EQ(unposed[0].boneCount, 11u);
    EXPECT_EQ(unposed[0].bones[3], engine::Mat4(1.f));
    const auto posed = draws(eleven.c_str());
    ASSERT_EQ(posed.size(), 1u);
    EXPECT_EQ(posed[0].boneCount, 11u);
    EXPECT_NE(posed[0].bones[3], engine::Mat4(1.f)) << "the rest pose is not the bind pose here";
    // One bone cannot drive eleven. The text itself parses, so the empty list comes from the
    // mismatch.
    EXPECT_TRUE(
        draws(R"({"bones": [{"name": "A", "joint": [0, 0, 0], "direction": [0, 1, 0], "length": 1}]})")
            .empty());
    engine::anim::useSkeleton(before);
}

}  // namespace
