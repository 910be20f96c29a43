// The shipped fighter controller: the moves the game triggers, the damage windows its strike
// volumes follow, and poses that read differently on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "AnimTestSupport.h"
#include "anim/Rig.h"

using engine::anim::Animator;
using engine::anim::Limb;
using namespace animtest;

namespace {

class FighterControllerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        auto result = engine::anim::loadControllerFile(contentPath("anim/fighter.json"));
        ASSERT_TRUE(result.ok()) << result.error;
        controller_ = result.controller;
    }

    Animator animator{controller_};
    RecordingSink sink;
    static inline std::shared_ptr<const engine::anim::AnimController> controller_;
};

TEST_F(FighterControllerTest, DeclaresEveryParameterTheGameSets) {
    for (const char* name : {"Punch1", "Punch2", "Combo", "Attack1", "Attack2", "Attack3", "Death", "Running",
                             "Shield", "HitReact"})
        EXPECT_TRUE(animator.hasParameter(name)) << name;
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(FighterControllerTest, Punch1OpensAndClosesItsDamageWindowOnceThenReturnsToIdle) {
    run(animator, sink, 0.2f);
    animator.setTrigger("Punch1");
    const float start = sink.clock;
    run(animator, sink, 0.02f);
    EXPECT_EQ(animator.currentState(), "Punch1");
    run(animator, sink, 0.8f);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FALSE(animator.getBool("Punch1"));

    ASSERT_EQ(sink.names(), (std::vector<std::string>{"DamageCubeON", "Punch", "DamageCubeOFF"}));
    // The state starts in the first frame after the trigger; the clip's event times follow it.
    const float entered = start + 0.01f;
    EXPECT_NEAR(sink.events[0].second - entered, 0.1f, 0.011f);
    EXPECT_NEAR(sink.events[1].second - entered, 0.18f, 0.011f);
    EXPECT_NEAR(sink.events[2].second - entered, 0.3f, 0.011f);
}

TEST_F(FighterControllerTest, EveryAttackOpensAsManyWindowsAsItCloses) {
    const std::map<std::string, int> blows = {{"Punch1", 1}, {"Punch2", 1}, {"Combo", 3}, {"Attack1", 1}};
    for (const auto& [trigger, count] : blows) {
        Animator a(controller_);
        RecordingSink s;
        a.setTrigger(trigger);
        a.update(3.0f, s);  // one long frame: nothing may be lost or reordered
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i)
            expected.insert(expected.end(), {"DamageCubeON", "Punch", "DamageCubeOFF"});
        EXPECT_EQ(s.names(), expected) << trigger;
        EXPECT_EQ(a.currentState(), "Idle") << trigger;
    }
}

TEST_F(FighterControllerTest, HeldStatesFollowTheirBools) {
    struct Case {
        const char* param;
        const char* state;
    };
    for (const Case& c : {Case{"Running", "Run"}, Case{"Shield", "Shield"}, Case{"HitReact", "HitReact"}}) {
        Animator a(controller_);
        RecordingSink s;
        a.setBool(c.param, true);
        run(a, s, 1.5f);
        EXPECT_EQ(a.currentState(), c.state) << c.param;
        a.setBool(c.param, false);
        run(a, s, 0.05f);
        EXPECT_EQ(a.currentState(), "Idle") << c.param;
    }
}

TEST_F(FighterControllerTest, PunchesWorkWhileRunningAndGoBackToRunning) {
    animator.setBool("Running", true);
    run(animator, sink, 0.3f);
    animator.setTrigger("Punch2");
    run(animator, sink, 0.1f);
    EXPECT_EQ(animator.currentState(), "Punch2");
    run(animator, sink, 0.7f);
    EXPECT_EQ(animator.currentState(), "Run");
}

TEST_F(FighterControllerTest, DeathIsTerminal) {
    animator.setBool("Running", true);
    run(animator, sink, 0.2f);
    animator.setTrigger("Death");
    run(animator, sink, 0.1f);
    EXPECT_EQ(animator.currentState(), "Death");
    for (const char* trigger : {"Punch1", "Punch2", "Combo", "Attack1", "Death"})
        animator.setTrigger(trigger);
    for (const char* flag : {"Running", "Shield", "HitReact"}) animator.setBool(flag, true);
    run(animator, sink, 1.0f);
    for (const char* flag : {"Running", "Shield", "HitReact"}) animator.setBool(flag, false);
    run(animator, sink, 2.0f);
    EXPECT_EQ(animator.currentState(), "Death");
    EXPECT_TRUE(sink.events.empty());
    // Lying on the floor: the head is down near the ground.
    const auto limbs = engine::anim::limbTransforms(animator.pose());
    EXPECT_LT(limbTip(limbs, Limb::Head).y, 0.5f);
}

// Each state's most telling moment, as limb tips; any two states must differ by a clear margin in
// at least one limb, so a player can tell every move apart.
TEST_F(FighterControllerTest, StatePosesAreVisiblyDifferent) {
    struct Sample {
        const char* state;
        float at;  // seconds into the clip
    };
    const std::vector<Sample> samples = {{"Idle", 0.0f},     {"Run", 0.0f},   {"Punch1", 0.2f},
                                         {"Punch2", 0.3f},   {"Combo", 0.8f}, {"Shield", 0.0f},
                                         {"HitReact", 0.3f}, {"Death", 1.2f}, {"EnemyAttack", 0.5f}};
    std::vector<std::array<engine::Vec3, engine::anim::kLimbCount>> tips;
    for (const Sample& s : samples) {
        const int state = controller_->stateIndex(s.state);
        ASSERT_GE(state, 0) << s.state;
        const auto limbs =
            engine::anim::limbTransforms(controller_->clips[controller_->states[state].clip].sample(s.at));
        auto& t = tips.emplace_back();
        for (std::size_t l = 0; l < engine::anim::kLimbCount; ++l)
            t[l] = limbTip(limbs, static_cast<Limb>(l));
    }
    for (std::size_t a = 0; a < samples.size(); ++a) {
        for (std::size_t b = a + 1; b < samples.size(); ++b) {
            float widest = 0.0f;
            for (std::size_t l = 0; l < engine::anim::kLimbCount; ++l)
                widest = std::max(widest, glm::distance(tips[a][l], tips[b][l]));
            EXPECT_GT(widest, 0.25f) << samples[a].state << " vs " << samples[b].state;
        }
    }
}

}  // namespace
