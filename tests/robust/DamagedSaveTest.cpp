// A save file found truncated, empty, overwritten or read-only: the game says so on stderr, starts
// and plays all the same; what a damaged file lost comes back from the copy kept when the earlier
// session quit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "Child.h"

namespace fs = std::filesystem;

namespace {

struct Fault {
    const char* name;
    std::function<void(const fs::path& save)> apply;
    const char* logged;  // on stderr, "" when nothing is wrong to report
    int coinsRead;       // what the game reads back from the file
    bool unprivileged;   // root ignores permission bits
};

void resize(const fs::path& p, std::uintmax_t size) {
    fs::resize_file(p, size);
}

void garbage(const fs::path& p) {
    std::mt19937 rng(7);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    for (int k = 0; k < 8192; ++k) out.put(static_cast<char>(rng()));
}

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class DamagedSave : public testing::TestWithParam<Fault> {};

TEST_P(DamagedSave, TheGameStartsAndPlays) {
    const Fault& f = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("brawler-damaged-" + std::to_string(getpid()) + f.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const fs::path save = dir / "progress.db";
    {
        // A real save from an earlier session.
        std::string input = "store set SavedCoins 321\nstore set SavedLevelsUnlocked 3\n";
        robust::Child earlier({BRAWLER_EXE, "--headless", "--script", "-", "--store", save.string()}, input);
        ASSERT_TRUE(earlier.waitFor(30));
        ASSERT_EQ(earlier.exitStatus(), 0) << earlier.err();
    }
    f.apply(save);

    robust::Child game({BRAWLER_EXE, "--headless", "--script", "-", "--store", save.string()},
                       "expect store get SavedCoins = " + std::to_string(f.coinsRead) +
                           "\nlaunch\nstep 10\nexpect scene = Consent\nstore set SavedCoins 5\n"
                           "expect store get SavedCoins = 5\n",
                       f.unprivileged);
    ASSERT_TRUE(game.waitFor(30)) << "still running";
    EXPECT_EQ(game.signal(), 0);
    EXPECT_EQ(game.exitStatus(), 0) << game.out() << game.err();
    if (*f.logged) {
        EXPECT_NE(game.err().find(std::string("store: ") + save.string()), std::string::npos) << game.err();
        EXPECT_NE(game.err().find(f.logged), std::string::npos) << game.err();
    } else {
        EXPECT_EQ(game.err().find("store:"), std::string::npos) << game.err();
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Robust, DamagedSave,
    testing::Values(Fault{"Truncated", [](const fs::path& p) { resize(p, fs::file_size(p) / 2); },
                          "restored from the backup of", 321, false},
                    Fault{"CutInHeader", [](const fs::path& p) { resize(p, 60); },
                          "restored from the backup of", 321, false},
                    // SQLite would take it for a new database; a save is never left empty.
                    Fault{"ZeroLength", [](const fs::path& p) { resize(p, 0); },
                          "restored from the backup of", 321, false},
                    Fault{"Garbage", garbage, "restored from the backup of", 321, false},
                    // A header that makes the file read-only though its mode allows writing: set
                    // aside, and every entry still reads into the rebuilt file.
                    Fault{"WriteVersionByte",
                          [](const fs::path& p) {
                              std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
                              f.seekp(18);
                              f.put(3);
                          },
                          "restored from the backup of", 321, false},
                    Fault{"ReadOnly",
                          [](const fs::path& p) {
                              fs::permissions(
                                  p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                          },
                          "cannot be written", 321, true}),
    [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

TEST(BackupRestore, AGarbledSaveComesBackFromTheCopyKeptAtQuitAndThePlayerIsToldWhat) {
    const fs::path dir = fs::temp_directory_path() / ("brawler-backup-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string save = (dir / "progress.db").string();
    {
        robust::Child earlier({BRAWLER_EXE, "--headless", "--script", "-", "--store", save},
                              "store set SavedCoins 300\nstore set SavedLevelsUnlocked 4\n");
        ASSERT_TRUE(earlier.waitFor(30));
        ASSERT_EQ(earlier.exitStatus(), 0) << earlier.err();
    }
    garbage(save);
    robust::Child game(
        {BRAWLER_EXE, "--headless", "--script", "-", "--store", save},
        "expect store get SavedCoins = 300\nexpect store get SavedLevelsUnlocked = 4\nexpect save = saved\n");
    ASSERT_TRUE(game.waitFor(30)) << "still running";
    EXPECT_EQ(game.exitStatus(), 0) << game.out() << game.err();
    EXPECT_NE(game.err().find("restored from the backup of "), std::string::npos) << game.err();
    EXPECT_NE(game.err().find(": 300 coins, 4 levels"), std::string::npos) << game.err();
    fs::remove_all(dir);
}

}  // namespace
