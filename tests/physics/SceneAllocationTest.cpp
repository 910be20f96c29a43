// A fight's fixed steps through the scene components must not touch the heap once warmed up.
#include "AllocationCounter.h"
#include "PhysicsScene.h"

namespace physics_scene {
namespace {

using SceneAllocation = PhysicsScene;

TEST_F(SceneAllocation, SteadyFixedStepsDoNotAllocate) {
    if (!testsupport::countsMalloc()) GTEST_SKIP() << "the sanitizer owns malloc";
    GameObject* target = spawn("Target", Vec3(0.f));
    Rigidbody* targetBody = nullptr;
    addBody(target, &targetBody);
    world.awaken(target);
    GameObject* fighter = spawn("Fighter", Vec3(0.f, 0.f, -2.f));
    addBody(fighter)->radius = 0.3f;
    fighter->getComponent<Rigidbody>()->isKinematic = true;
    GameObject* strike = spawn("Strike", Vec3(0.f, 1.f, 1.f), fighter);
    auto* box = strike->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(0.5f);
    auto* probe = strike->addComponent<EntryProbe>();
    probe->entered.reserve(1000);
    world.awaken(fighter);

    auto step = [&](int i) {
        // The volume swings in and out of the target and switches on and off, as in a combo.
        fighter->localPosition.z = -2.f + 0.4f * float(i % 8) / 8.f;
        if (i % 20 == 0) strike->setActive((i / 20) % 2 == 0);
        targetBody->addForce(Vec3(0.f, 0.f, 100.f));
        testsupport::setCounting(true);
        physics.fixedStep(0.02f);
        testsupport::setCounting(false);
    };
    for (int i = 0; i < 100; ++i) step(i);
    testsupport::resetCounted();
    for (int i = 100; i < 400; ++i) step(i);
    EXPECT_EQ(testsupport::counted(), 0);
    EXPECT_GT(probe->entered.size(), 2u);
}

}  // namespace
}  // namespace physics_scene
