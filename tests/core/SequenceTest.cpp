// Timed sequences and scheduled operations: when they resume, and when they end.
#include <gtest/gtest.h>

#include <vector>

#include "Stage.h"

using namespace coretest;
using engine::GameObject;

namespace {

constexpr float kFrame = 1.f / 60.f;

Sequencer* sequencerOn(Stage& s, const char* name = "S") {
    GameObject* o = s.world.createObject(name);
    auto* q = o->addComponent<Sequencer>();
    s.world.awaken(o);
    return q;
}

struct WaitCase {
    const char* name;
    float frameTime;
    float timeScale;
    int startAfterFrames;
    std::vector<double> waits;
    std::vector<std::uint64_t> stepFrames;  // the first step runs at once, on the start frame
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class SequenceWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SequenceWaits, ResumeFrames) {
    const WaitCase& c = GetParam();
    Stage s;
    Sequencer* q = sequencerOn(s);
    s.world.setTimeScale(c.timeScale);
    s.frames(c.startAfterFrames, c.frameTime);
    q->startSequence(q->run(c.waits));
    s.frames(400, c.frameTime);
    EXPECT_EQ(q->steps, c.stepFrames);
    EXPECT_EQ(Sequencer::liveSequences, 0);
    EXPECT_TRUE(Sequencer::ownerAliveAtEnd);
    EXPECT_EQ(s.world.routineCount(), 0u);
}

const WaitCase kWaitCases[] = {
    {"OneSecondAtSixtyHertzIsSixtyFrames", kFrame, 1.f, 0, {1.0}, {0, 60}},
    {"StartedMidRun", kFrame, 1.f, 10, {1.0}, {10, 70}},
    {"FiftyHertzFramesRoundDown", 0.02f, 1.f, 0, {1.0}, {0, 50}},
    {"ThirtyHertz", 1.f / 30.f, 1.f, 0, {1.0}, {0, 30}},
    {"WaitsChainWithoutDrift", kFrame, 1.f, 0, {1.0, 1.0, 0.5}, {0, 60, 120, 150}},
    {"ZeroWaitResumesNextFrame", kFrame, 1.f, 0, {0.0, 0.0}, {0, 1, 2}},
    {"HalfScaleTakesTwiceAsLong", kFrame, 0.5f, 0, {1.0}, {0, 120}},
    {"DoubleScaleHalfAsLong", kFrame, 2.f, 0, {1.0}, {0, 30}},
    {"NoWaitEndsAtOnce", kFrame, 1.f, 0, {}, {0}},
    // Half a millisecond short of the wait is short: the tolerance only covers float rounding.
    {"HalfAMillisecondShortWaitsAFrame", 0.02f, 1.f, 0, {0.0205}, {0, 2}},
};

INSTANTIATE_TEST_SUITE_P(Core, SequenceWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sequence, GoesOnWhileItsComponentIsDisabledOrItsObjectInactive) {
    Stage s;
    Sequencer* q = sequencerOn(s);
    q->startSequence(q->run({0.5, 0.5}));
    q->setEnabled(false);
    s.frames(30);
    q->gameObject().setActive(false);
    s.frames(30);
    EXPECT_EQ(q->steps, (std::vector<std::uint64_t>{0, 30, 60}));
}

TEST(Sequence, EndsWithoutResumingWhenItsObjectIsDestroyed) {
    Stage s;
    Sequencer* q = sequencerOn(s);
    q->startSequence(q->run({1.0}));
    s.frames(30);
    ASSERT_EQ(Sequencer::liveSequences, 1);
    s.world.destroy(&q->gameObject());
    s.frames(60);
    // Its coroutine frame is freed, not left suspended.
    EXPECT_EQ(Sequencer::liveSequences, 0);
    EXPECT_EQ(s.world.routineCount(), 0u);
}

// A sequence's locals may touch their component as they unwind (a guard clearing a "busy" flag),
// so the frame has to go while the component still exists, as it does when the sequence finishes.
TEST(Sequence, FrameOfADestroyedObjectIsFreedBeforeItsComponent) {
    Stage s;
    Sequencer* q = sequencerOn(s);
    q->startSequence(q->run({1.0}));
    s.world.destroy(&q->gameObject());
    s.frames(2);
    ASSERT_EQ(Sequencer::liveSequences, 0);
    EXPECT_TRUE(Sequencer::ownerAliveAtEnd);
}

TEST(Sequence, ZeroTimeScaleHoldsTheWait) {
    Stage s;
    Sequencer* q = sequencerOn(s);
    q->startSequence(q->run({1.0}));
    s.frames(30);
    s.world.setTimeScale(0.f);
    s.frames(300);
    EXPECT_EQ(q->steps.size(), 1u);
    s.world.setTimeScale(1.f);
    s.frames(30);
    EXPECT_EQ(q->steps, (std::vector<std::uint64_t>{0, 360}));
}

TEST(Invoke, RunsOnceAfterTheScaledDelay) {
    Stage s;
    Sequencer* q = sequencerOn(s);
    q->invoke("Ping", 1.0);
    q->setEnabled(false);  // like sequences, scheduled calls do not care
    s.frames(200);
    EXPECT_EQ(q->pings, (std::vector<std::uint64_t>{60}));
}

TEST(Invoke, NeverRunsWhenTheObjectIsDestroyedFirst) {
    Stage s;
    Sequencer* q = sequencerOn(s);
    Sequencer* other = sequencerOn(s, "Other");
    q->invoke("Ping", 1.0);
    other->invoke("Ping", 1.0);
    s.world.destroy(&q->gameObject());
    s.frames(200);
    EXPECT_EQ(other->pings, (std::vector<std::uint64_t>{60}));
    EXPECT_EQ(s.world.routineCount(), 0u);
}

TEST(Invoke, UnknownOperationIsLoggedAndIgnored) {
    Stage s;
    Sequencer* q = sequencerOn(s);
    q->invoke("Nope", 0.1);
    EXPECT_NE(engine::takeLogLines().find("Nope"), std::string::npos);
    EXPECT_EQ(s.world.routineCount(), 0u);
}

}  // namespace
