// The Animator component in a world: clip events arrive as named messages to the fighter's
// object once the animator's update is over, paused or switched-off animators stay still, and a
// controller that cannot load is reported once and leaves the fighter standing.
#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "anim/AnimSystem.h"
#include "anim/AnimatorComponent.h"
#include "anim/BoneAttachment.h"
#include "core/Log.h"
#include "core/World.h"
#include "reflect/Registry.h"

// Counts heap allocations while a test asks, to prove a fighting frame makes none.
namespace {}  // namespace
// The library's temporary buffers (stable_sort) come from the nothrow form; it must pair with the
// deletes below.

using engine::GameObject;
using engine::anim::AnimatorComponent;
using engine::anim::AnimSystem;
using engine::anim::BoneAttachment;

namespace {

// Stands in for the fighter's own scripts: records every strike message with the animator state
// it saw at that moment. Recording allocates, so the allocation test switches it off.
class StrikeProbe : public engine::Component {
  public:
    static void reflect(engine::TypeBuilder<StrikeProbe>& t) {
        t.op("DamageCubeON", &StrikeProbe::DamageCubeON);
        t.op("DamageCubeOFF", &StrikeProbe::DamageCubeOFF);
    }
    static void registerType() {
        static const engine::TypeInfo* info = engine::Registry::get().add<StrikeProbe>("StrikeProbe");
        (void)info;
    }

    std::vector<std::string> heard;
    bool recording = true;
    bool destroyOnStrike = false;
    int strikes = 0;

    void DamageCubeON() { hear("ON"); }
    void DamageCubeOFF() { hear("OFF"); }

  private:
    void hear(const char* what) {
        ++strikes;
        if (recording) {
            const auto* animator = gameObject().getComponent<AnimatorComponent>();
            heard.push_back(std::string(what) + "@" + std::string(animator->currentState()));
        }
        if (destroyOnStrike) world().destroy(&gameObject());
    }
};

class AnimSystemTest : public ::testing::Test {
  protected:
    AnimSystemTest() {
        engine::anim::registerAnimTypes();
        StrikeProbe::registerType();
        engine::setLogStderrEnabled(false);
        engine::clearLogLines();
        anims.setContentDir(BRAWLER_CONTENT_DIR);
        world.addSystem(&anims);
    }
    ~AnimSystemTest() override { engine::setLogStderrEnabled(true); }

    GameObject* fighter(const std::string& controller, const char* name = "Fighter") {
        GameObject* o = world.createObject(name);
        o->addComponent<AnimatorComponent>()->controller = controller;
        o->addComponent<StrikeProbe>();
        world.awaken(o);
        return o;
    }
    static AnimatorComponent& animatorOf(GameObject* o) { return *o->getComponent<AnimatorComponent>(); }
    static StrikeProbe& probeOf(GameObject* o) { return *o->getComponent<StrikeProbe>(); }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }

    engine::World world;
    AnimSystem anims{world};
};

TEST_F(AnimSystemTest, PunchStrikesOnceAndReturnsToIdle) {
    GameObject* o = fighter("fighter");
    frames(2);
    animatorOf(o).setTrigger("Punch1");
    frames(60);
    EXPECT_EQ(probeOf(o).heard, (std::vector<std::string>{"ON@Punch1", "OFF@Punch1"}));
    EXPECT_EQ(animatorOf(o).currentState(), "Idle");
}

TEST_F(AnimSystemTest, EventsArriveAfterTheUpdateIsOver) {
    // One long frame plays the whole punch and its way back to Idle: receivers must see the
    // animator where the update left it, not halfway through.
    GameObject* o = fighter("fighter");
    animatorOf(o).setTrigger("Punch1");
    world.frame(0.6f);
    EXPECT_EQ(probeOf(o).heard, (std::vector<std::string>{"ON@Idle", "OFF@Idle"}));
}

struct StillCase {
    const char* name;
    float timeScale;
    bool componentEnabled;
    bool objectActive;
};

void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorStaysStill : public AnimSystemTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(AnimatorStaysStill, NoEventAndNoTransition) {
    const StillCase& c = GetParam();
    GameObject* o = fighter("fighter");
    animatorOf(o).setTrigger("Punch1");
    world.setTimeScale(c.timeScale);
    animatorOf(o).setEnabled(c.componentEnabled);
    o->setActive(c.objectActive);
    frames(60);
    EXPECT_EQ(probeOf(o).strikes, 0);
    EXPECT_EQ(animatorOf(o).currentState(), "Idle");
    EXPECT_TRUE(animatorOf(o).getBool("Punch1")) << "the trigger waits for the animator to run";
}

const StillCase kStillCases[] = {
    {"Paused", 0.f, true, true},
    {"ComponentDisabled", 1.f, false, true},
    {"ObjectInactive", 1.f, true, false},
};

INSTANTIATE_TEST_SUITE_P(Anim, AnimatorStaysStill, ::testing::ValuesIn(kStillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimSystemTest, UnknownControllerIsReportedOnceAndDoesNothing) {
    GameObject* a = fighter("no_such_rig", "A");
    GameObject* b = fighter("no_such_rig", "B");
    animatorOf(a).setTrigger("Punch1");
    frames(30);
    const std::string log = engine::takeLogLines();
    const std::string report = "controller 'no_such_rig' not loaded";
    const std::size_t first = log.find(report);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(report, first + report.size()), std::string::npos) << log;
    EXPECT_EQ(log.find("setTrigger"), std::string::npos) << "a dead animator stays quiet: " << log;
    for (GameObject* o : {a, b}) {
        EXPECT_EQ(animatorOf(o).currentState(), "");
        EXPECT_EQ(probeOf(o).strikes, 0);
    }
}

// A controller name is a content name: a path that leads back to a real file is still refused.
TEST_F(AnimSystemTest, ControllerNameThatIsAPathIsRefused) {
    GameObject* o = fighter("../anim/fighter");
    world.frame(1.f / 60.f);
    const std::string log = engine::takeLogLines();
    EXPECT_NE(log.find("bad animation controller name '../anim/fighter'"), std::string::npos) << log;
    EXPECT_EQ(animatorOf(o).currentState(), "");
}

TEST_F(AnimSystemTest, ReceiverThatDestroysItsObjectEndsTheFrameCleanly) {
    GameObject* o = fighter("fighter");
    probeOf(o).destroyOnStrike = true;
    engine::Ref<GameObject> ref(o);
    animatorOf(o).setTrigger("Punch1");
    frames(60);
    EXPECT_FALSE(ref);
}

// The system keeps a list of the animators that loaded rather than walking the world: one that
// loads later joins it, a destroyed one leaves it, an inactive one stays but does not advance.
TEST_F(AnimSystemTest, AnimatorsJoinWhenTheyLoadAndLeaveWhenDestroyed) {
    GameObject* first = fighter("fighter", "First");
    frames(1);
    EXPECT_EQ(anims.animatorCount(), 1u);
    GameObject* second = fighter("fighter", "Second");
    EXPECT_EQ(anims.animatorCount(), 2u);
    second->setActive(false);
    animatorOf(second).setTrigger("Punch1");
    animatorOf(first).setTrigger("Punch1");
    frames(60);
    EXPECT_EQ(probeOf(first).strikes, 2);
    EXPECT_EQ(probeOf(second).strikes, 0) << "an inactive fighter does not animate";
    world.destroy(first);
    frames(2);
    EXPECT_EQ(anims.animatorCount(), 1u);
    second->setActive(true);
    frames(60);
    EXPECT_EQ(probeOf(second).strikes, 2);
}

TEST_F(AnimSystemTest, ControllerNamedLaterIsPickedUp) {
    // Code-built fighters get their controller after the component is live.
    GameObject* o = fighter("");
    animatorOf(o).controller = "fighter";
    animatorOf(o).setTrigger("Punch1");
    frames(60);
    EXPECT_EQ(probeOf(o).strikes, 2);
}

TEST_F(AnimSystemTest, StateIsReadableButNotWritableByName) {
    GameObject* o = fighter("fighter");
    animatorOf(o).setTrigger("Punch1");
    frames(1);
    const engine::TypeInfo* type = engine::Registry::get().find("Animator");
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* state = type->findField("state");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->get(animatorOf(o)).s, "Punch1");
    EXPECT_FALSE(state->set(animatorOf(o), engine::Value::ofString("Death")));
    EXPECT_EQ(animatorOf(o).currentState(), "Punch1");
}

// An attachment remembers the animator it found above it, and still rides the nearest one: one
// that an object between them gains later, or the one its `animator` field names while it does.
TEST_F(AnimSystemTest, AttachmentRidesTheNearestAnimatorAboveIt) {
    GameObject* body = fighter("fighter", "Body");
    GameObject* mount = world.createObject("Mount", body);
    mount->localPosition = engine::Vec3(0.f, 0.f, 3.f);
    // Placed as it is switched on: a search of its own, never made before.
    const auto rider = [&](const char* name, AnimatorComponent* named = nullptr) {
        GameObject* o = world.createObject(name, mount);
        auto* attachment = o->addComponent<BoneAttachment>();
        attachment->bone = "LowerArmR";
        attachment->animator = named;
        world.awaken(o);
        return o->position();
    };
    GameObject* volume = world.createObject("Volume", mount);
    auto& attachment = *volume->addComponent<BoneAttachment>();
    attachment.bone = "LowerArmR";
    world.awaken(volume);
    animatorOf(body).setTrigger("Punch1");
    frames(8);
    const engine::Vec3 onBody = volume->position();
    EXPECT_EQ(onBody, rider("OnBody"));

    mount->addComponent<AnimatorComponent>()->controller = "fighter";
    frames(1);
    EXPECT_EQ(volume->position(), rider("OnMount"));
    EXPECT_NE(volume->position(), onBody);

    attachment.animator = &animatorOf(body);
    frames(1);
    EXPECT_EQ(volume->position(), rider("Named", &animatorOf(body)));
    attachment.animator.reset();
    frames(1);
    EXPECT_EQ(volume->position(), rider("OnMountAgain"));
}

TEST_F(AnimSystemTest, FightingFramesMakeNoHeapAllocation) {
    GameObject* o = fighter("fighter");
    probeOf(o).recording = false;
    // One full punch first, so every lazily grown buffer has its size.
    animatorOf(o).setTrigger("Punch1");
    frames(60);
    testsupport::resetCounted();
    testsupport::setCounting(true);
    animatorOf(o).setTrigger("Punch1");
    frames(60);
    testsupport::setCounting(false);
    EXPECT_EQ(testsupport::counted(), 0);
    EXPECT_EQ(probeOf(o).strikes, 4) << "the counted frames must include strike messages";
}

}  // namespace
