// The game run on a script from standard input (`--script -`), as a bug report or a pipe would:
// one output line per command, exit 1 when an expect does not hold or a command fails, 0 when all
// hold; and the error line of every command the game adds to the console.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Child.h"

namespace {

class ScriptProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brawler-console-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Plays `script` from standard input on a fresh save and settings file; returns the exit status.
    int play(const std::string& script) {
        robust::Child game({BRAWLER_EXE, "--headless", "--script", "-", "--store",
                            (dir_ / "save.db").string(), "--settings", (dir_ / "settings.json").string()},
                           script);
        EXPECT_TRUE(game.waitFor(60)) << "still running";
        out_ = game.out();
        err_ = game.err();
        return game.exitStatus();
    }

    std::filesystem::path dir_;
    std::string out_, err_;
};

TEST_F(ScriptProcess, AFalseExpectExitsOneNamingBothValues) {
    EXPECT_EQ(play("load Demo\n# a comment\n\nexpect scene = Elsewhere\nexpect scene = Demo\n"), 1) << err_;
    EXPECT_EQ(out_, "ok\nerror: expected Elsewhere, got Demo\nok\n");
}

TEST_F(ScriptProcess, EveryExpectHoldingExitsZero) {
    EXPECT_EQ(play("load Demo\nexpect scene = Demo\nstep 2\nexpect get Speaker SoundSource.volume = 0.5\n"),
              0)
        << out_ << err_;
    EXPECT_EQ(out_, "ok\nok\nok\nok\n");
}

TEST_F(ScriptProcess, AFailedCommandExitsOneAndTheScriptGoesOn) {
    EXPECT_EQ(play("load Nowhere\nload Demo\nquit\nscene\n"), 1);
    EXPECT_EQ(out_, "error: no scene 'Nowhere'\nok\nok\n");  // nothing runs after quit
    EXPECT_EQ(err_.find("expected"), std::string::npos);
}

// The commands the game adds, each with words it does not take. All in one run: the script goes on
// after each error line, and the run exits 1.
TEST_F(ScriptProcess, GameCommandsRefuseWordsTheyDoNotTake) {
    struct Line {
        const char* in;
        const char* out;
    };
    const Line lines[] = {
        {"net maybe", "error: usage: net on|off"},
        {"net", "error: usage: net on|off"},
        {"bot", "error: usage: bot on|off|careful|expert"},
        {"bot on off", "error: usage: bot on|off|careful|expert"},
        {"joystick 2", "error: usage: joystick X Y"},
        {"joystick 2 0", "error: 2 is outside -1..1"},
        {"look x 0", "error: 'x' is not a number"},
        {"lookdrag 1", "error: usage: lookdrag X Y"},
        {"lookdrag 1 inf", "error: 'inf' is not a number"},
        {"ads dance", "error: unknown ads command 'dance'"},
        {"screenshot shot.png", "error: screenshot is not available in this build"},
        {"seed", "error: usage: seed N"},
        {"seed -1", "error: bad seed '-1'"},
        {"key", "error: usage: key NAME [down|up]"},
        {"key Nope", "error: unknown key 'Nope'"},
        {"key J sideways", "error: usage: key NAME [down|up]"},
        {"pad Nope", "error: unknown pad button 'Nope'"},
        {"settings",
         "error: usage: settings music|effects|fullscreen|graphics|capture|path|reload | settings key|pad "
         "ACTION | settings shield|shake|flash|textsize|speed|hand|buttons [VALUE]"},
        {"settings speed 60", "error: speed is 100, 85, 70 or 50"},
        {"settings shield press", "error: shield is hold or toggle"},
        {"settings key Dance", "error: unknown action 'Dance'"},
        {"overlay spin", "error: usage: overlay [close | covered | autoplay on|off]"},
        {"overlay close", "error: no ad on screen"},
        {"mem now", "error: usage: mem"},
    };
    std::string script, want;
    for (const Line& l : lines) {
        script += std::string(l.in) + "\n";
        want += std::string(l.out) + "\n";
    }
    EXPECT_EQ(play(script), 1);
    EXPECT_EQ(out_, want);
}

}  // namespace
