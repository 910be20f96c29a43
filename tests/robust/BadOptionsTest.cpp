// Every unusable command line ends the game at once with status 2 and a line naming the flag.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cctype>
#include <filesystem>

#include "Child.h"

namespace {

struct BadOption {
    std::vector<std::string> args;
    std::string named;  // what stderr must mention
};

void PrintTo(const BadOption& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << "'" << a << "' ";
}

// "--dt abc" -> "dt_abc"
std::string testName(const testing::TestParamInfo<BadOption>& i) {
    std::string name;
    for (const std::string& a : i.param.args)
        for (char ch : a + " ") name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    name += std::to_string(i.index);
    return name;
}

class BadOptions : public testing::TestWithParam<BadOption> {};

TEST_P(BadOptions, ExitTwoNamingTheFlag) {
    const BadOption& c = GetParam();
    std::vector<std::string> args = {BRAWLER_EXE, "--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    robust::Child game(args, "");
    ASSERT_TRUE(game.waitFor(20)) << "still running";
    EXPECT_EQ(game.signal(), 0);
    EXPECT_EQ(game.exitStatus(), 2) << game.err();
    EXPECT_NE(game.err().find("brawler: "), std::string::npos) << game.err();
    EXPECT_NE(game.err().find(c.named), std::string::npos) << game.err();
    EXPECT_EQ(game.out(), "");
    // Nothing was made of a flag taken for a file name.
    for (const std::string& a : c.args) {
        if (a.rfind("--", 0) == 0) {
            EXPECT_FALSE(std::filesystem::exists(a)) << a;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Robust, BadOptions,
    testing::Values(BadOption{{"--dt", "0"}, "--dt"}, BadOption{{"--dt", "abc"}, "--dt"},
                    BadOption{{"--dt", "-1"}, "--dt"}, BadOption{{"--dt", "nan"}, "--dt"},
                    BadOption{{"--dt"}, "--dt"}, BadOption{{"--seed", "x"}, "--seed"},
                    BadOption{{"--seed", "-3"}, "--seed"}, BadOption{{"--store"}, "--store"},
                    BadOption{{"--store", ""}, "--store"},
                    BadOption{{"--script", "/nonexistent/play.script"}, "--script"},
                    BadOption{{"--script", "/"}, "--script"}, BadOption{{"--script"}, "--script"},
                    BadOption{{"--frobnicate"}, "--frobnicate"}, BadOption{{"--width", "10"}, "--width"},
                    BadOption{{"--height", "720px"}, "--height"},
                    BadOption{{"--display-hz", "0"}, "--display-hz"},
                    BadOption{{"--display-hz", "60.5"}, "--display-hz"},
                    // A flag missing its value never takes the next flag as its value.
                    BadOption{{"--store", "--help"}, "--store needs a value, not the option '--help'"},
                    BadOption{{"--dt", "--seed", "3"}, "--dt needs a value"},
                    BadOption{{"--script", "--headless"}, "--script needs a value"},
                    BadOption{{"--settings", "--store", "x.db"}, "--settings needs a value"},
                    BadOption{{"--record", "--content", "x"}, "--record needs a value"},
                    BadOption{{"--content", "--width", "800"}, "--content needs a value"}),
    testName);

}  // namespace

namespace {

// A settings path that is a folder is not a bad option (the game plays with the defaults), but it
// is named for what it is.
TEST(SettingsPathOption, AFolderIsNamedAFolder) {
    char tmpl[] = "/tmp/brawler-settings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    robust::Child game(
        {BRAWLER_EXE, "--headless", "--script", "-", "--settings", dir, "--store", dir + "/p.db"},
        "expect settings music = 8\n");
    ASSERT_TRUE(game.waitFor(20)) << "still running";
    EXPECT_EQ(game.exitStatus(), 0) << game.out() << game.err();
    EXPECT_NE(game.err().find("settings: the settings path " + dir + " is a folder, not a file"),
              std::string::npos)
        << game.err();
    std::filesystem::remove_all(dir);
}

}  // namespace
