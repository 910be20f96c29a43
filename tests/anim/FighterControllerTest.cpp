// The shipped fighter controller: the moves the game triggers, the damage windows its strike
// volumes follow, and poses that read differently on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "AnimTestSupport.h"
#include "anim/Rig.h"

using engine::anim::Animator;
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
                             "Shield", "HitReact", "Striking", "Strike", "Combos"})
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
    const std::map<std::string, int> blows = {{"Punch1", 1}, {"Punch2", 1}, {"Combo", 3}};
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

// The enemy's strike sequence as the game drives it: the attack triggers every frame, Striking and
// Strike when its volumes switch on, Striking off a second later. Returns the strike thrown.
std::string throwStrike(Animator& a, RecordingSink& s) {
    a.setBool("Striking", true);
    a.setTrigger("Strike");
    std::string thrown;
    for (int frame = 0; frame < 60; ++frame) {
        for (const char* t : {"Attack1", "Attack2", "Attack3"}) a.setTrigger(t);
        a.update(1.f / 60.f, s);
        if (thrown.empty()) thrown = std::string(a.currentState());
    }
    a.setBool("Striking", false);
    a.resetTrigger("Strike");
    a.update(1.f / 60.f, s);
    return thrown;
}

TEST_F(FighterControllerTest, TheEnemyPicksAStrikeOfItsRepertoireBySeed) {
    struct Case {
        bool combos;
        std::set<std::string> thrown;
    };
    for (const Case& c : {Case{false, {"EnemyJab", "EnemyHook", "EnemyKick"}},
                          Case{true, {"EnemyJab", "EnemyHook", "EnemyKick", "EnemyCombo"}}}) {
        Animator a(controller_), again(controller_);
        a.setSeed(7);
        again.setSeed(7);
        a.setBool("Combos", c.combos);
        again.setBool("Combos", c.combos);
        std::set<std::string> seen;
        std::vector<std::string> order, orderAgain;
        for (int k = 0; k < 40; ++k) {
            order.push_back(throwStrike(a, sink));
            orderAgain.push_back(throwStrike(again, sink));
            seen.insert(order.back());
            // Each strike plays out and waits for the volumes to switch off: back in Idle.
            EXPECT_EQ(a.currentState(), "Idle") << k;
        }
        EXPECT_EQ(seen, c.thrown) << c.combos;
        EXPECT_EQ(order, orderAgain) << "the same seed picks the same strikes";
        Animator other(controller_);
        other.setSeed(8);
        other.setBool("Combos", c.combos);
        std::vector<std::string> orderOther;
        for (int k = 0; k < 40; ++k) orderOther.push_back(throwStrike(other, sink));
        EXPECT_NE(order, orderOther) << "another seed, another fight";
    }
}

TEST_F(FighterControllerTest, ARivalsStyleWeighsItsStrikes) {
    // Each level's rival favours its own strikes: a weight of 0 leaves a strike out, the others'
    // shares follow controller weight times style weight.
    struct Case {
        float jab, hook, kick, combo;
    };
    for (const Case& c : {Case{0.f, 1.f, 1.f, 1.f}, Case{1.f, 0.f, 4.f, 1.f}, Case{0.5f, 0.5f, 0.5f, 3.f}}) {
        Animator a(controller_);
        a.setSeed(11);
        a.setBool("Combos", true);
        ASSERT_TRUE(a.setStateWeight("EnemyJab", c.jab));
        ASSERT_TRUE(a.setStateWeight("EnemyHook", c.hook));
        ASSERT_TRUE(a.setStateWeight("EnemyKick", c.kick));
        ASSERT_TRUE(a.setStateWeight("EnemyCombo", c.combo));
        a.reset();  // the style is how it plays, not a parameter: kept
        a.setBool("Combos", true);
        std::map<std::string, int> thrown;
        constexpr int kStrikes = 400;
        for (int k = 0; k < kStrikes; ++k) ++thrown[throwStrike(a, sink)];
        const float total = 3 * c.jab + 3 * c.hook + 2 * c.kick + 2 * c.combo;
        for (const auto& [state, weight] :
             {std::pair{"EnemyJab", 3 * c.jab}, std::pair{"EnemyHook", 3 * c.hook},
              std::pair{"EnemyKick", 2 * c.kick}, std::pair{"EnemyCombo", 2 * c.combo}}) {
            const float share = static_cast<float>(thrown[state]) / kStrikes;
            EXPECT_NEAR(share, weight / total, 0.07f)
                << state << " " << c.jab << "/" << c.hook << "/" << c.kick;
            if (weight == 0.f) {
                EXPECT_EQ(thrown[state], 0) << state;
            }
        }
    }
    Animator a(controller_);
    EXPECT_FALSE(a.setStateWeight("NoSuchState", 1.f));
    EXPECT_FALSE(a.setStateWeight("EnemyJab", -1.f));
    EXPECT_EQ(a.stateWeight(controller_->stateIndex("EnemyJab")), 1.f);
}

TEST_F(FighterControllerTest, TheAttackTriggersAloneThrowNoStrike) {
    // The triggers are set on every attack frame; only a switching-on of the volumes starts a strike.
    for (int frame = 0; frame < 120; ++frame) {
        for (const char* t : {"Attack1", "Attack2", "Attack3"}) animator.setTrigger(t);
        animator.update(1.f / 60.f, sink);
        EXPECT_EQ(animator.currentState(), "Idle") << frame;
    }
}

TEST_F(FighterControllerTest, RaisingTheShieldEndsAPunchAndSwitchesItsVolumesOff) {
    for (const char* punch : {"Punch1", "Punch2", "Combo"}) {
        Animator a(controller_);
        RecordingSink s;
        a.setTrigger(punch);
        // Into the punch until its volumes are on, and not yet off.
        for (int frame = 0; frame < 60 && s.events.empty(); ++frame) a.update(1.f / 60.f, s);
        ASSERT_EQ(s.names().back(), "DamageCubeON") << punch;
        a.setBool("Shield", true);
        a.update(1.f / 60.f, s);
        EXPECT_EQ(a.currentState(), "Shield") << punch;
        EXPECT_EQ(s.names().back(), "DamageCubeOFF") << punch;
        // Nothing of the punch follows under the shield.
        const std::size_t before = s.names().size();
        run(a, s, 1.5f);
        EXPECT_EQ(s.names().size(), before) << punch;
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
    const auto limbs = engine::anim::boneTransforms(animator.pose());
    EXPECT_LT(engine::anim::boneTip(limbs, bone("Head")).y, 0.5f);
}

// Each state's most telling moment, as limb tips; any two states must differ by a clear margin in
// at least one limb, so a player can tell every move apart.
TEST_F(FighterControllerTest, StatePosesAreVisiblyDifferent) {
    struct Sample {
        const char* state;
        float at;  // seconds into the clip
    };
    const std::vector<Sample> samples = {{"Idle", 0.0f},      {"Run", 0.0f},        {"Punch1", 0.2f},
                                         {"Punch2", 0.3f},    {"Combo", 0.8f},      {"Shield", 0.0f},
                                         {"HitReact", 0.3f},  {"Death", 1.2f},      {"EnemyJab", 0.55f},
                                         {"EnemyHook", 0.6f}, {"EnemyKick", 0.65f}, {"EnemyCombo", 0.76f}};
    std::vector<std::array<engine::Vec3, engine::anim::kMaxBones>> tips;
    for (const Sample& s : samples) {
        const int state = controller_->stateIndex(s.state);
        ASSERT_GE(state, 0) << s.state;
        const auto limbs =
            engine::anim::boneTransforms(controller_->clips[controller_->states[state].clip].sample(s.at));
        auto& t = tips.emplace_back();
        for (std::size_t l = 0; l < engine::anim::skeleton().size(); ++l)
            t[l] = engine::anim::boneTip(limbs, l);
    }
    for (std::size_t a = 0; a < samples.size(); ++a) {
        for (std::size_t b = a + 1; b < samples.size(); ++b) {
            float widest = 0.0f;
            for (std::size_t l = 0; l < engine::anim::skeleton().size(); ++l)
                widest = std::max(widest, glm::distance(tips[a][l], tips[b][l]));
            EXPECT_GT(widest, 0.25f) << samples[a].state << " vs " << samples[b].state;
        }
    }
}

}  // namespace
