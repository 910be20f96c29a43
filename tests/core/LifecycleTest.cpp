// Lifecycle and frame order as tables of expected callback sequences; " | " separates the steps
// of a case (awaken, a frame, an activation...).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <vector>

#include "Stage.h"

using namespace coretest;
using engine::GameObject;

namespace {

// Shorter than a fixed step of 0.02 s, so at this rate some frames run no fixed step at all.
constexpr float kFrame = 1.f / 60.f;

// One row: `run` drives a fresh Stage, and `expected` is everything still in the trace when it
// returns. A case that wants to leave out its setup has to take the trace itself.
struct LifecycleCase {
    const char* name;
    std::function<void(Stage&)> run;
    const char* expected;
};

// gtest finds this by argument lookup and prints the case name on failure instead of the raw bytes
// of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

// Where most cases start: a live object past its first frame, the trace so far cleared.
GameObject* settled(Stage& s, std::initializer_list<const char*> ids) {
    // The tick lets `start` run, so a case that begins here sees no start from these components
    // again, only what it causes itself.
    GameObject* o = s.live("O", ids);
    s.tick(1);
    Probe::take();
    return o;
}

// A new probe on a live object, which loads it at once; `prepare` runs before it is attached.
void attachProbe(GameObject* o, const char* id, const std::function<void(Probe&)>& prepare = {}) {
    // Built by hand rather than with addComponent, because attaching runs the load callback at
    // once: the id and the hooks have to be set before that.
    auto p = std::make_unique<Probe>();
    p->id = id;
    // The default `{}` is an empty function; calling it would throw.
    if (prepare) prepare(*p);
    o->attach(std::move(p), Probe::registerType(), engine::callbackMaskOf<Probe>());
}

TEST_P(Lifecycle, CallbackSequence) {
    Stage s;
    GetParam().run(s);
    // The trace is shared by the whole binary; taking it also empties it for the next case.
    EXPECT_EQ(Probe::take(), GetParam().expected);
}

// A row's bars come from Probe::mark, so nothing between two bars, or after the last one, means
// that step made no callbacks. Within one object every component loads before the first one
// enables.
const LifecycleCase kLifecycleCases[] = {
    {"AwakenLoadsThenEnables",
     [](Stage& s) {
         s.live("O", {"A", "B"});
     },
     "A:loaded B:loaded A:enable B:enable"},
    {"FirstFrameStartsBeforeUpdate",
     [](Stage& s) {
         s.live("O", {"A"});
         Probe::mark();
         // Two frames of 1/60 s: the first adds up to 0.0167 s and runs no fixed step, the second
         // reaches 0.0333 s and runs one. That is why A:fixed appears only after the first A:late.
         s.frames(2);
     },
     "A:loaded A:enable | A:start A:update A:late A:fixed A:update A:late"},
    {"PhasesInFrameOrderAcrossComponents",
     [](Stage& s) {
         s.live("O", {"A", "B"});
         Probe::mark();
         s.tick();
     },
     "A:loaded B:loaded A:enable B:enable | A:start B:start A:fixed B:fixed A:update B:update A:late B:late"},
    {"ActivatedDuringUpdateStartsNextFrame",
     [](Stage& s) {
         // Late is made and awakened before O but stays inactive, so B is not loaded yet. Once A's
         // update activates it, B loads and enables inside that call, yet gets no late update in
         // that frame. In the next frame B runs after A although its object is older.
         GameObject* late = s.object("Late", {"B"}, nullptr, false);
         s.world.awaken(late);
         GameObject* o = s.live("O", {"A"});
         s.probe(o)->on(Cb::Update, [late] { late->setActive(true); });
         s.tick();
         s.probe(o)->on(Cb::Update, nullptr);
         Probe::mark();
         s.tick();
     },
     "A:loaded A:enable A:start A:fixed A:update B:loaded B:enable A:late | B:start A:fixed B:fixed A:update "
     "B:update A:late B:late"},
    {"InactiveParentHoldsChildBack",
     [](Stage& s) {
         GameObject* parent = s.object("P", {"P"}, nullptr, false);
         s.object("C", {"C"}, parent);
         s.world.awaken(parent);
         s.tick(1);
         Probe::mark();
         // The parent is loaded and enabled before its child is loaded, unlike two components of
         // one object, which both load first. The expected text opens with a bar because nothing
         // was recorded before the mark.
         parent->setActive(true);
     },
     "| P:loaded P:enable C:loaded C:enable"},
    {"InactiveChildStaysUnloaded",
     [](Stage& s) {
         GameObject* parent = s.object("P", {"P"});
         GameObject* child = s.object("C", {"C"}, parent, false);
         s.world.awaken(parent);
         Probe::mark();
         child->setActive(true);
     },
     "P:loaded P:enable | C:loaded C:enable"},
    {"DeactivateDisablesTreeAndStopsFrames",
     [](Stage& s) {
         GameObject* parent = s.object("P", {"P"});
         s.object("C", {"C"}, parent);
         s.world.awaken(parent);
         s.tick(1);
         Probe::take();
         parent->setActive(false);
         Probe::mark();
         // The bar that ends the expected text is followed by nothing: three ticks reach neither
         // the parent nor the child.
         s.tick(3);
     },
     "P:disable C:disable |"},
    {"ReactivateEnablesWithoutSecondLoadOrStart",
     [](Stage& s) {
         GameObject* o = settled(s, {"A"});
         o->setActive(false);
         // Loading and starting happen once in a component's life, so only the enable callback
         // comes back.
         o->setActive(true);
         Probe::mark();
         s.tick(1);
     },
     "A:disable A:enable | A:fixed A:update A:late"},
    {"DisabledComponentGetsNoFrames",
     [](Stage& s) {
         GameObject* o = settled(s, {"A", "B"});
         s.probe(o, 0)->setEnabled(false);
         Probe::mark();
         s.tick(1);
         Probe::mark();
         s.probe(o, 0)->setEnabled(true);
         s.tick(1);
     },
     "A:disable | B:fixed B:update B:late | A:enable A:fixed B:fixed A:update B:update A:late B:late"},
    {"DisabledBeforeFirstFrameStartsWhenEnabled",
     [](Stage& s) {
         GameObject* o = s.live("O", {"A"});
         s.probe(o)->setEnabled(false);
         s.tick(1);
         Probe::mark();
         // The start callback was held back while A was disabled; it runs in the first frame that
         // finds A enabled, still ahead of its first fixed step.
         s.probe(o)->setEnabled(true);
         s.tick(1);
     },
     "A:loaded A:enable A:disable | A:enable A:start A:fixed A:update A:late"},
    // A component that switches itself off while it loads gets neither enable nor disable, nor
    // frames, until it is switched on; the one beside it goes on as usual.
    {"SwitchedOffByItsOwnLoadCallback",
     [](Stage& s) {
         GameObject* o = s.object("O", {"A", "B"});
         Probe* a = s.probe(o, 0);
         // The hook is in place before awaken, so A is switched off in the middle of the object's
         // load, before the enable callbacks.
         a->on(Cb::Loaded, [a] { a->setEnabled(false); });
         s.world.awaken(o);
         Probe::mark();
         s.tick(1);
         Probe::mark();
         a->setEnabled(true);
         s.tick(1);
     },
     "A:loaded B:loaded B:enable | B:start B:fixed B:update B:late | A:enable A:start A:fixed B:fixed "
     "A:update "
     "B:update A:late B:late"},
    {"ObjectSwitchedOffByALoadCallback",
     [](Stage& s) {
         GameObject* o = s.object("O", {"A", "B"});
         // A's load switches off the whole object before B has had its turn, so B stays unloaded
         // and nothing is enabled. The tick that follows leaves an empty step. Activating again
         // loads B only, then enables both, as A is not loaded twice.
         s.probe(o, 0)->on(Cb::Loaded, [o] { o->setActive(false); });
         s.world.awaken(o);
         Probe::mark();
         s.tick(1);
         Probe::mark();
         s.probe(o, 0)->on(Cb::Loaded, nullptr);
         o->setActive(true);
         s.tick(1);
     },
     "A:loaded | | B:loaded A:enable B:enable A:start B:start A:fixed B:fixed A:update B:update A:late "
     "B:late"},
    {"AddedComponentSwitchedOffByItsOwnLoadCallback",
     [](Stage& s) {
         // The hook has to go in through `prepare`, since the load callback has already run when
         // attachProbe returns. The reference to the probe stays good: moving the unique_ptr hands
         // over ownership without moving the object.
         attachProbe(settled(s, {"A"}), "B",
                     [](Probe& b) { b.on(Cb::Loaded, [&b] { b.setEnabled(false); }); });
         Probe::mark();
         s.tick(1);
     },
     "B:loaded | A:fixed A:update A:late"},
    {"ComponentAddedToLiveObjectLoadsAtOnce",
     [](Stage& s) {
         // A has started already, so only B:start appears, and it comes before the fixed steps of
         // both.
         attachProbe(settled(s, {"A"}), "B");
         Probe::mark();
         s.tick(1);
     },
     "B:loaded B:enable | B:start A:fixed B:fixed A:update B:update A:late B:late"},
};

// The case name becomes part of the test name, so gtest needs it unique within the table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Core, Lifecycle, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixed steps: 0.02 s of scaled time each, the remainder carried to the next frame.
struct FixedCase {
    // One row: a fresh world is fed `frameTimes` in order, and `stepsPerFrame` lists the fixed
    // steps of each frame, separated by spaces.
    const char* name;
    std::vector<float> frameTimes;
    float timeScale;
    const char* stepsPerFrame;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, StepsPerFrame) {
    Stage s;
    GameObject* o = s.live("O", {"A"});
    Probe* p = s.probe(o);
    // Keeps the frame callbacks out of the trace; fixedSteps is counted all the same.
    p->quietFrames = true;
    s.world.setTimeScale(GetParam().timeScale);
    std::ostringstream got;
    for (float dt : GetParam().frameTimes) {
        int before = p->fixedSteps;
        s.world.frame(dt);
        // The stream position is 0 before the first number, so no space leads the text. The
        // subtraction binds tighter than the shift, so the difference is what gets printed.
        got << (got.tellp() ? " " : "") << p->fixedSteps - before;
    }
    EXPECT_EQ(got.str(), GetParam().stepsPerFrame);
}

// At 1/60 s the sums run 0.0167 (no step), 0.0333 (one, 0.0133 left), 0.03, 0.0267, 0.0233 and
// 0.02, which leaves nothing, so the pattern repeats after six frames. At half scale each frame
// adds 0.0083 s and the third is the first to pass 0.02. In the stall case 50 steps would fit into
// the one second, but 8 run and the rest are dropped: the next two frames give 0 and 1, as after a
// fresh start.
const FixedCase kFixedCases[] = {
    {"SixtyHertzSkipsOneFrameInSix", std::vector<float>(12, kFrame), 1.f, "0 1 1 1 1 1 0 1 1 1 1 1"},
    {"LongFrameTwoStepsAndRemainder", {0.05f, 0.01f, 0.05f}, 1.f, "2 1 2"},
    {"ThirtyMillisecondsAlternates", {0.03f, 0.03f, 0.03f, 0.03f}, 1.f, "1 2 1 2"},
    // 0.036 s as a float adds up to a hair under 0.18 s after five frames: still nine steps.
    {"FloatFramesThatAddUpToWholeSteps", std::vector<float>(5, 0.036f), 1.f, "1 2 2 2 2"},
    // The tolerance covers float rounding, not a real shortfall of half a millisecond.
    {"HalfAMillisecondShortWaits", {0.0195f, 0.0005f}, 1.f, "0 1"},
    {"FiftyHertzOneEach", std::vector<float>(5, 0.02f), 1.f, "1 1 1 1 1"},
    {"HalfScaleHalfTheSteps", std::vector<float>(6, kFrame), 0.5f, "0 0 1 0 1 0"},
    {"ZeroScaleStops", std::vector<float>(4, kFrame), 0.f, "0 0 0 0"},
    {"StallDoesNotReplayEveryStep", {1.f, kFrame, kFrame}, 1.f, "8 0 1"},
};

INSTANTIATE_TEST_SUITE_P(Core, FixedSteps, ::testing::ValuesIn(kFixedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedStepsLong, SixtyFramesAtSixtyHertzMakeFiftySteps) {
    Stage s;
    Probe* p = s.probe(s.live("O", {"A"}));
    p->quietFrames = true;
    // 60 frames of 1/60 s make one second, and 1 / 0.02 = 50; a remainder lost or rounded along
    // the way would show up as a missing or extra step.
    s.frames(60);
    EXPECT_EQ(p->fixedSteps, 50);
}

}  // namespace
