// Strike volumes: trigger children of a moving fighter report each entry into a body exactly once,
// and only while they are switched on.
#include "PhysicsScene.h"
#include "physics/LayerCollision.h"

namespace physics_scene {
namespace {

class StrikeVolume : public PhysicsScene {
  protected:
    GameObject* fighter = nullptr;
    GameObject* strike = nullptr;
    BoxCollider* strikeBox = nullptr;
    EntryProbe* probe = nullptr;
    CapsuleCollider* target = nullptr;

    void SetUp() override {
        PhysicsScene::SetUp();
        GameObject* t = spawn("Target", Vec3(0.f, 0.f, 0.f));
        target = addBody(t);
        world.awaken(t);

        // A kinematic fighter walking along +Z with a fist-sized volume a metre in front of it.
        fighter = spawn("Fighter", Vec3(0.f, 0.f, -4.f));
        addBody(fighter)->radius = 0.3f;
        fighter->getComponent<Rigidbody>()->isKinematic = true;
        strike = spawn("Strike", Vec3(0.f, 1.f, 1.f), fighter);
        strikeBox = strike->addComponent<BoxCollider>();
        strikeBox->size = Vec3(0.5f);
        strikeBox->isTrigger = true;
        probe = strike->addComponent<EntryProbe>();
        world.awaken(fighter);
        frames(10);  // the target settles on the floor
    }

    // Walks the fighter to z in 5 cm frames, as its movement code would.
    void walkTo(float z) {
        float step = z > fighter->localPosition.z ? 0.05f : -0.05f;
        while (std::abs(fighter->localPosition.z - z) > 0.026f) {
            fighter->localPosition.z += step;
            frames(1);
        }
        frames(3);
    }
};

TEST_F(StrikeVolume, ReportsOneEntryPerApproach) {
    walkTo(-1.3f);  // the volume is well inside the target, the fighters do not touch
    ASSERT_EQ(probe->entered.size(), 1u);
    EXPECT_EQ(probe->entered[0], target->handle());
    walkTo(-4.f);
    walkTo(-1.3f);
    EXPECT_EQ(probe->entered.size(), 2u);
}

TEST_F(StrikeVolume, ReactivatingWhileInsideIsANewEntry) {
    walkTo(-1.3f);
    ASSERT_EQ(probe->entered.size(), 1u);
    strike->setActive(false);
    frames(2);
    strike->setActive(true);
    frames(2);
    EXPECT_EQ(probe->entered.size(), 2u);
}

TEST_F(StrikeVolume, DisabledColliderReportsNothing) {
    strikeBox->setEnabled(false);
    walkTo(-1.3f);
    EXPECT_TRUE(probe->entered.empty());
    strikeBox->setEnabled(true);
    frames(2);
    EXPECT_EQ(probe->entered.size(), 1u);
}

// The first receiver switches the volume off (a strike that lands once); the rest of the object's
// components must not hear about an entry of a volume that is no longer there.
class SwitchOffOnEntry : public Component {
  public:
    void onTriggerEnter(Component&) override { gameObject().setActive(false); }
};

TEST_F(StrikeVolume, ReceiversAfterADeactivationAreSkipped) {
    // Beside the first volume, not touching it: two volumes meeting would be entries of their own.
    GameObject* other = spawn("Strike2", Vec3(0.6f, 1.f, 1.f), fighter);
    auto* box = other->addComponent<BoxCollider>();
    box->size = Vec3(0.5f);
    box->isTrigger = true;
    other->addComponent<SwitchOffOnEntry>();
    auto* late = other->addComponent<EntryProbe>();
    world.awaken(other);
    walkTo(-1.3f);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(late->entered.empty());
    EXPECT_EQ(probe->entered.size(), 1u);  // the other volume is unaffected
}

// The scene's layer matrix: a volume on a layer kept from another never enters a body there, however
// deep inside it, while a body on a layer it may meet still enters; the matrix's object gone, the
// pair meets again.
TEST(LayerCollisionComponent, KeptPairsNeverEnterAndTheOthersStillDo) {
    for (const int bodyLayer : {9, 0}) {
        PhysicsSystem physics;
        engine::World world;
        registerPhysicsTypes();
        world.makeCurrent();
        world.addSystem(&physics);
        GameObject* matrix = world.createObject("Matrix");
        matrix->addComponent<LayerCollision>()->ignore = {11, 0, 11, 11};
        world.awaken(matrix);
        GameObject* body = world.createObject("Body");
        body->setLayer(bodyLayer);
        body->addComponent<CapsuleCollider>();
        world.awaken(body);
        GameObject* volume = world.createObject("Volume");
        volume->setLayer(11);
        volume->addComponent<BoxCollider>()->isTrigger = true;
        auto* probe = volume->addComponent<EntryProbe>();
        world.awaken(volume);
        for (int k = 0; k < 5; ++k) world.frame(0.02f);
        EXPECT_EQ(probe->entered.size(), bodyLayer == 9 ? 1u : 0u) << "body on layer " << bodyLayer;
        world.destroy(matrix);
        for (int k = 0; k < 5; ++k) world.frame(0.02f);
        EXPECT_EQ(probe->entered.size(), 1u) << "body on layer " << bodyLayer << ", matrix gone";
    }
}

}  // namespace
}  // namespace physics_scene
