// Scene loads requested during a frame take effect at its end; kept-alive objects survive.
#include <gtest/gtest.h>

#include "Stage.h"

using namespace coretest;
using engine::GameObject;

namespace {

// Each test starts with Arena active, Hero (probe H) and Crate (probe C) past their first frame,
// and an empty trace. Both pointers belong to Arena and dangle once another scene replaces it,
// unless the object is kept alive.
class SceneLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        s.scenes.add("Arena", [](engine::World& w) {
            // Hero is awakened first, which is why H comes before C in every expected trace.
            // Comparing with a std::string compares the text, where two char pointers would
            // compare addresses.
            for (const char* n : {"Hero", "Crate"})
                w.awaken(Stage::build(w, n, {n == std::string("Hero") ? "H" : "C"}));
        });
        s.scenes.add("Menu", [](engine::World& w) {
            GameObject* gate = Stage::build(w, "Gate", {"G"});
            Probe* g = Stage::probe(gate);
            // Set before awaken so that it runs in the load callback, and records what the store
            // holds at that very moment.
            g->on(Cb::Loaded, [&w] { Probe::note("G:coins=" + std::to_string(w.store().getInt("coins"))); });
            w.awaken(gate);
        });
        std::string error;
        // Allowed here because no frame is running. If it fails, gtest skips the test body, so the
        // tests can use the pointers without checking them.
        ASSERT_TRUE(s.world.loadNow("Arena", error)) << error;
        s.tick();
        hero = s.world.findByName("Hero");
        crate = s.world.findByName("Crate");
        ASSERT_TRUE(hero && crate);
        Probe::take();
    }
    Stage s;
    GameObject* hero = nullptr;
    GameObject* crate = nullptr;
};

// Loading at once from inside a frame would free the component that asks while it runs: refused,
// with a log line, and the frame goes on; a load asked for while a scene loads is refused too.
TEST_F(SceneLoad, LoadNowInsideAFrameIsRefused) {
    // Starts as true, so the check below fails if the hook never runs or the load is accepted.
    bool loaded = true;
    std::string error;
    Stage::probe(hero)->on(Cb::Update, [&] {
        loaded = s.world.loadNow("Menu", error);
        Probe::note("H:after");
    });
    engine::clearLogLines();
    s.tick();
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("inside a frame"), std::string::npos) << error;
    EXPECT_NE(engine::takeLogLines().find("load Menu refused"), std::string::npos);
    // H:after shows that the refused call returned into the hook, and C:update and the late phase
    // that the frame ran to its end.
    EXPECT_EQ(Probe::take(), "H:fixed C:fixed H:update H:after C:update H:late C:late");
    EXPECT_EQ(s.world.activeSceneName(), "Arena");
    EXPECT_EQ(s.world.findByName("Hero"), hero);

    // From a callback of the scene being loaded.
    s.scenes.add("Nested", [&](engine::World& w) {
        GameObject* o = Stage::build(w, "Inner", {"I"});
        // Runs while the outer loadNow is still building Nested. `loaded` takes the result of this
        // inner call, which must be refused, while the outer one succeeds and Nested ends up
        // active.
        Stage::probe(o)->on(Cb::Loaded, [&] { loaded = w.loadNow("Menu", error); });
        w.awaken(o);
    });
    Stage::probe(hero)->on(Cb::Update, nullptr);
    loaded = true;
    ASSERT_TRUE(s.world.loadNow("Nested", error)) << error;
    EXPECT_FALSE(loaded);
    EXPECT_EQ(s.world.activeSceneName(), "Nested");
    EXPECT_NE(s.world.findByName("Inner"), nullptr);
}

TEST_F(SceneLoad, RequestTakesEffectAtTheEndOfTheFrame) {
    // Only asks for the load; Crate's late callback, further on in the same frame, still runs in
    // Arena.
    Stage::probe(hero)->on(Cb::Update, [this] { s.world.requestLoad("Menu"); });
    // Written after the request in the same frame: the new scene must already see it.
    Stage::probe(crate)->on(Cb::Late, [this] { s.world.store().setInt("coins", 7); });
    s.tick();
    // The old scene goes object by object, each disabled and then destroyed, before Gate is
    // loaded. Gate's start waits for the next tick.
    EXPECT_EQ(Probe::take(),
              "H:fixed C:fixed H:update C:update H:late C:late H:disable H:destroy C:disable C:destroy "
              "G:loaded G:coins=7 G:enable");
    EXPECT_EQ(s.world.activeSceneName(), "Menu");
    EXPECT_EQ(s.world.findByName("Hero"), nullptr);
    s.tick();
    EXPECT_EQ(Probe::take(), "G:start G:fixed G:update G:late");
}

TEST_F(SceneLoad, ByBuildIndex) {
    // Indexes follow the order in which SetUp adds the scenes: Arena is 0, Menu is 1.
    s.world.requestLoad(1);
    s.tick();
    EXPECT_EQ(s.world.activeSceneName(), "Menu");
}

TEST_F(SceneLoad, KeptAliveObjectSurvivesWithItsSequence) {
    hero->setKeepAlive(true);
    auto* q = hero->addComponent<Sequencer>();
    // The first step runs at once and records the current frame; the rest of the one-second wait
    // falls after the scene change.
    q->startSequence(q->run({1.0}));
    s.world.requestLoad("Menu");
    s.tick();
    // H gets neither disable nor destroy, only C does. The store was never written, so coins reads
    // 0.
    EXPECT_EQ(
        Probe::take(),
        "H:fixed C:fixed H:update C:update H:late C:late C:disable C:destroy G:loaded G:coins=0 G:enable");
    EXPECT_EQ(s.world.findByName("Hero"), hero);
    EXPECT_NE(s.world.findByName("Gate"), nullptr);
    const std::uint64_t started = q->steps.at(0);
    Probe::trace.clear();
    Stage::probe(hero)->quietFrames = true;
    // Ten frames more than the wait needs, so an extra step would be seen as well.
    s.tick(60);
    // One second of 0.02 s frames after the start.
    EXPECT_EQ(q->steps, (std::vector<std::uint64_t>{started, started + 50}));
}

// One row: `request` asks for a scene that does not exist, and `logged` is a piece of text the log
// must contain.
struct BadLoadCase {
    const char* name;
    std::function<void(engine::World&)> request;
    const char* logged;
};

void PrintTo(const BadLoadCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes its setup from SceneLoad, which is already a gtest Test; WithParamInterface adds the
// parameter without bringing in a second Test base, as TestWithParam would.
class BadLoad : public SceneLoad, public ::testing::WithParamInterface<BadLoadCase> {};

TEST_P(BadLoad, LeavesTheSceneAloneAndLogs) {
    engine::clearLogLines();
    GetParam().request(s.world);
    s.tick();
    // A plain frame with no disable or destroy: the bad request is dropped before Arena is
    // touched.
    EXPECT_EQ(Probe::take(), "H:fixed C:fixed H:update C:update H:late C:late");
    EXPECT_EQ(s.world.activeSceneName(), "Arena");
    EXPECT_EQ(s.world.findByName("Hero"), hero);
    EXPECT_NE(engine::takeLogLines().find(GetParam().logged), std::string::npos);
}

// SetUp adds two scenes, so 1 is the highest valid index and 7 lies outside.
const BadLoadCase kBadLoads[] = {
    {"UnknownName", [](engine::World& w) { w.requestLoad("Nowhere"); }, "Nowhere"},
    {"IndexOutOfRange", [](engine::World& w) { w.requestLoad(7); }, "build index 7"},
};

INSTANTIATE_TEST_SUITE_P(Core, BadLoad, ::testing::ValuesIn(kBadLoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
