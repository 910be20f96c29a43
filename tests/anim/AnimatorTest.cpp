// Runtime rules on small hand-written controllers, so each case shows exactly what it relies on.
#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"
#include "core/Log.h"

using engine::anim::Animator;
using namespace animtest;

namespace {

// Idle loops (1 s, "Step" at 0 and 0.5); Hit plays once (0.4 s, events at 0, 0.1, 0.3) and returns
// at its end; Block is held while the bool is true; Fall is entered from any state but Fall.
const char* kController = R"({
  "entry": "Idle",
  "parameters": [ {"name": "Hit", "type": "trigger"}, {"name": "Fall", "type": "trigger"},
                  {"name": "Block", "type": "bool"} ],
  "clips": [
    {"name": "idle", "length": 1.0, "loop": true,
     "keyframes": [ {"time": 0, "limbs": {"Spine": [0, 0, 0]}}, {"time": 0.5, "limbs": {"Spine": [10, 0, 0]}} ],
     "events": [ {"time": 0.5, "name": "Step"}, {"time": 0, "name": "Loop"} ]},
    {"name": "hit", "length": 0.4,
     "keyframes": [ {"time": 0, "limbs": {"UpperArmR": [90, 0, 0]}} ],
     "events": [ {"time": 0.3, "name": "Off"}, {"time": 0, "name": "Start"}, {"time": 0.1, "name": "On"} ]},
    {"name": "block", "length": 1.0, "keyframes": [ {"time": 0, "limbs": {"UpperArmL": [60, 0, 0]}} ]},
    {"name": "fall", "length": 1.0, "keyframes": [ {"time": 0, "root": [0, -1, 0]} ]}
  ],
  "states": [ {"name": "Idle", "clip": "idle"}, {"name": "Hit", "clip": "hit"},
              {"name": "Block", "clip": "block"}, {"name": "Fall", "clip": "fall"} ],
  "transitions": [
    {"from": "any", "except": ["Fall"], "to": "Fall", "conditions": ["Fall"]},
    {"from": "Idle", "to": "Hit", "conditions": ["Hit"], "crossfade": 0.2},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "any", "except": ["Fall"], "to": "Block", "conditions": [{"param": "Block", "equals": true}]},
    {"from": "Block", "to": "Idle", "conditions": [{"param": "Block", "equals": false}]}
  ]
})";

// Each test gets a fresh animator on the small controller above, starting in Idle, and a sink that
// records what it delivers. Tests set parameters and then step time, either through run() in
// frames of 0.01 s or by a direct update() when one long or exact step matters. Only run() moves
// the sink's clock, so event times mean something only in tests that use it.
class AnimatorTest : public ::testing::Test {
  protected:
    Animator animator{parseOrFail(kController)};
    RecordingSink sink;
};

// The trigger is set first so that a step wrongly taken would show: it would leave Idle, consume
// Hit and deliver the Loop event waiting at time 0 of the idle clip.
TEST_F(AnimatorTest, ZeroOrNegativeStepChangesNothing) {
    animator.setTrigger("Hit");
    const engine::anim::Pose before = animator.pose();
    for (float dt : {0.0f, -1.0f}) animator.update(dt, sink);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(animator.normalizedTime(), 0.0f);
    EXPECT_TRUE(animator.getBool("Hit"));
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(before.rotations, animator.pose().rotations);
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionConsumesIt) {
    // Blocking: no Hit transition leaves Block, so the trigger stays pending.
    animator.setBool("Block", true);
    // The transition to Block starts from any state but Fall, so the animator has left Idle before
    // Hit is triggered.
    run(animator, sink, 0.1f);
    animator.setTrigger("Hit");
    run(animator, sink, 0.5f);
    EXPECT_EQ(animator.currentState(), "Block");
    EXPECT_TRUE(animator.getBool("Hit"));

    animator.setBool("Block", false);
    // Two frames leave room for both hops, Block to Idle and Idle to Hit. Hit lasts 0.4 s, so its
    // return to Idle cannot have come yet.
    run(animator, sink, 0.02f);
    EXPECT_EQ(animator.currentState(), "Hit");
    EXPECT_FALSE(animator.getBool("Hit"));
}

// Without the reset the same 0.1 s would end inside Hit, which lasts 0.4 s.
TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    animator.setTrigger("Hit");
    animator.resetTrigger("Hit");
    run(animator, sink, 0.1f);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, OneLongUpdateDeliversEveryPassedEventInOrderAndFollowsExitTimes) {
    animator.setTrigger("Hit");
    // Of the 1.45 s, Hit uses 0.4 and hands the remaining 1.05 to Idle within the same update.
    // That remainder passes Loop at 0, Step at 0.5 and Loop again at 1.0. The hit clip lists its
    // events out of time order, yet they must arrive sorted by time.
    animator.update(1.45f, sink);
    // Idle's entry, Hit's 0.4 s, then Idle again from its entry: loop start, step, loop start.
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"Loop", "Start", "On", "Off", "Loop", "Step", "Loop"}));
    EXPECT_EQ(animator.currentState(), "Idle");
    // Normalized time is not wrapped for a looping clip: 1.05 s into a 1 s loop reads 1.05, not
    // 0.05.
    EXPECT_NEAR(animator.normalizedTime(), 1.05f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerPassAtTheirTimes) {
    // The run stops at 2.6 s, short of the next Loop at 3.0, so exactly six events are due.
    run(animator, sink, 2.6f);
    std::vector<std::pair<std::string, float>> expected = {{"Loop", 0.01f}, {"Step", 0.5f}, {"Loop", 1.0f},
                                                           {"Step", 1.5f},  {"Loop", 2.0f}, {"Step", 2.5f}};
    ASSERT_EQ(sink.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sink.events[i].first, expected[i].first);
        // run() moves the clock before it updates, so an event carries the end time of the frame
        // that passed it: the first Loop, at time 0, is heard at 0.01. The tolerance is one frame
        // plus a little for rounding.
        EXPECT_NEAR(sink.events[i].second, expected[i].second, 0.011f) << i;
    }
}

TEST_F(AnimatorTest, AnyTransitionDoesNotReenterItsTargetAndRespectsExceptions) {
    animator.setBool("Block", true);
    run(animator, sink, 0.5f);
    EXPECT_EQ(animator.currentState(), "Block");
    // Block's condition holds on every frame. If the transition could enter its own target, the
    // clip would keep restarting and the time would stay near 0 instead of reaching 0.5.
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 0.02f);

    animator.setTrigger("Fall");
    run(animator, sink, 0.1f);
    // The second trigger comes 0.1 s into Fall. A restart there would leave the time at 0.5 after
    // the next run, while an undisturbed Fall reads 0.1 + 0.5 = 0.6. Block is still true as well,
    // and must not pull the animator out of Fall.
    animator.setTrigger("Fall");
    run(animator, sink, 0.5f);
    EXPECT_EQ(animator.currentState(), "Fall");
    EXPECT_NEAR(animator.normalizedTime(), 0.6f, 0.02f);
}

TEST_F(AnimatorTest, CrossfadeBlendsFromThePreviousPose) {
    animator.setTrigger("Hit");
    animator.update(0.1f, sink);  // half-way through the 0.2 s fade towards the raised arm
    EXPECT_NEAR(animator.pose()[bone("UpperArmR")].x, 45.0f, 1.0f);
    // This brings the time to 0.25 s, past the 0.2 s fade but before Hit ends at 0.4 s, so the
    // pose must be Hit's alone, with nothing of Idle left in it.
    animator.update(0.15f, sink);
    EXPECT_FALSE(animator.inCrossfade());
    EXPECT_FLOAT_EQ(animator.pose()[bone("UpperArmR")].x, 90.0f);
}

TEST_F(AnimatorTest, IndexedSettersMatchNamedOnesAndBadNamesAreIgnored) {
    const int block = animator.parameterIndex("Block");
    ASSERT_GE(block, 0);
    EXPECT_EQ(animator.parameterIndex("Nope"), -1);
    EXPECT_FALSE(animator.hasParameter("Nope"));
    // Logging to standard error is off only around the deliberately wrong calls. It is not part of
    // the fixture, so it has to be switched back on here for the tests that follow.
    engine::setLogStderrEnabled(false);
    animator.setTrigger("Nope");
    animator.setTrigger(block);     // a bool is not a trigger
    animator.setBool("Hit", true);  // nor a trigger a bool
    engine::setLogStderrEnabled(true);
    EXPECT_FALSE(animator.getBool(block));
    EXPECT_FALSE(animator.getBool("Hit"));
    animator.setBool(block, true);
    EXPECT_TRUE(animator.getBool("Block"));
}

// Past 64 parameters the conditions are no longer bits: they are checked one by one, to the same rules.
TEST(AnimatorWithManyParameters, ChecksEachConditionAndExitTime) {
    // P0 to P68 and then Go make 70 parameters. P68 and Go have indices 68 and 69, beyond what 64
    // bits can hold, while P1 lies within them, so the transition mixes both ranges. Each piece
    // ends in a comma because Go's entry follows the last one.
    std::string parameters;
    for (int i = 0; i < 69; ++i)
        parameters += "{\"name\": \"P" + std::to_string(i) + "\", \"type\": \"bool\"}, ";
    Animator animator{parseOrFail(R"({"entry": "A", "parameters": [)" + parameters +
                                  R"({"name": "Go", "type": "trigger"}],
      "clips": [{"name": "c", "length": 0.5, "keyframes": [{"time": 0, "limbs": {"Spine": [0, 0, 0]}}]}],
      "states": [{"name": "A", "clip": "c"}, {"name": "B", "clip": "c"}],
      "transitions": [
        {"from": "A", "to": "B", "conditions": ["Go", {"param": "P68", "equals": false},
                                        {"param": "P1", "equals": true}]},
        {"from": "B", "to": "A", "exitTime": 1}]})")};
    RecordingSink sink;
    animator.setTrigger("Go");
    // Go stays pending through both refused attempts and is consumed only once all three
    // conditions hold, so it is set just once.
    run(animator, sink, 0.1f);
    EXPECT_EQ(animator.currentState(), "A") << "P1 is not set";
    animator.setBool("P1", true);
    animator.setBool("P68", true);
    run(animator, sink, 0.1f);
    EXPECT_EQ(animator.currentState(), "A") << "P68 is set";
    animator.setBool("P68", false);
    // B is entered during this run, so its 0.5 s clip stands at about 0.1 s afterwards. The next
    // run takes it to 0.4, still short of the exit time, and the last one past 0.5, back to A. Go
    // is spent by then, so A is not left again.
    run(animator, sink, 0.1f);
    EXPECT_EQ(animator.currentState(), "B");
    EXPECT_FALSE(animator.getBool("Go")) << "the trigger is consumed";
    run(animator, sink, 0.3f);
    EXPECT_EQ(animator.currentState(), "B") << "before its exit time";
    run(animator, sink, 0.2f);
    EXPECT_EQ(animator.currentState(), "A");
}

// An animator built without a controller accepts the same calls, reports an empty state name and
// delivers no events.
TEST(AnimatorWithoutController, DoesNothing) {
    Animator animator;
    RecordingSink sink;
    animator.setTrigger("Hit");
    animator.update(1.0f, sink);
    EXPECT_EQ(animator.currentState(), "");
    EXPECT_TRUE(sink.events.empty());
}

}  // namespace
