// The console's `ads` command: one line per command, `error: ...` for words it does not take.
#include <gtest/gtest.h>

#include "console/Console.h"
#include "core/Log.h"
#include "core/World.h"
#include "mediation/Agent.h"
#include "mediation/MediationConsole.h"

namespace {

// One console command and the reply it must give, compared by play().
struct Line {
    const char* in;
    const char* out;  // a trailing '*' matches any rest of the line
};

class AdsCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogStderrEnabled(false);
        // The agent is shared by the whole process, so it is reset both before and after a test;
        // otherwise calls recorded in one test would show up in the next.
        agent().reset();
        engine::mediation::registerMediationConsoleCommands(console);
    }
    void TearDown() override { agent().reset(); }
    static engine::mediation::Agent& agent() { return engine::mediation::Agent::get(); }

    // execute() must return true even for a refused command, since the refusal is in the text of
    // `out`. A failed ASSERT_TRUE leaves only play(); the calling test goes on.
    void play(std::initializer_list<Line> lines) {
        for (const Line& l : lines) {
            std::string out;
            ASSERT_TRUE(console.execute(l.in, out)) << l.in;
            std::string want = l.out;
            if (!want.empty() && want.back() == '*') {
                want.pop_back();
                // "error: usage: *" compares just the first 14 characters; substr() shortens
                // itself when the reply is shorter, so a short reply fails the comparison without
                // throwing.
                EXPECT_EQ(out.substr(0, want.size()), want) << l.in;
            } else {
                EXPECT_EQ(out, want) << l.in;
            }
        }
    }

    // Declared before the console, which is constructed from it.
    engine::World world;
    engine::Console console{world};
};

TEST_F(AdsCommand, RefusesWordsItDoesNotTake) {
    play({{"ads", "error: usage: *"},
          {"ads dance", "error: unknown ads command 'dance'"},
          {"ads fill", "error: usage: *"},
          {"ads fill video on", "error: unknown ad format 'video'"},
          {"ads fill banner yes", "error: expected on or off, got 'yes'"},
          {"ads destroyfails maybe", "error: expected on or off, got 'maybe'"},
          {"ads watch now", "error: usage: *"}});
    EXPECT_TRUE(console.failed());
}

TEST_F(AdsCommand, DrivesTheAgentAndReportsItsCalls) {
    play({{"ads calls", "-"}, {"ads fill rewarded off", "ok"}});
    agent().init("key");
    agent().update(1.f);
    play({{"ads calls", "init:key"}, {"ads fill rewarded on", "ok"}});
    agent().update(1.f);
    agent().showRewardedVideo();
    // After the skip nothing is on screen, yet `watch` and `fail` still answer ok. The last `ads
    // calls` lists show_rewarded without init:key, because the earlier `ads calls` had already
    // emptied the list.
    play({{"ads screen", "rewarded"},
          {"ads skip", "ok"},
          {"ads screen", "none"},
          {"ads watch", "ok"},
          {"ads fail", "ok"},
          {"ads calls", "show_rewarded"},
          {"ads destroyfails on", "ok"}});
    EXPECT_THROW(agent().destroyBanner(), std::exception);
    play({{"ads destroyfails off", "ok"}, {"ads banner", "false"}});
    EXPECT_FALSE(console.failed());
}

}  // namespace
