// One running game per save: a second copy started on a save that a running copy holds says so,
// plays, and writes nothing to it; the lock of a copy that was killed never blocks a start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "Child.h"
#include "core/Log.h"
#include "level/ProgressStore.h"
#include "store/Store.h"

namespace fs = std::filesystem;

namespace {

const char* coinsKey() {
    return game::ProgressStore::key(game::SavedEntry::Coins);
}

class SharedSave : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brawler-shared-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        save_ = (dir_ / "progress.db").string();
        engine::setLogStderrEnabled(false);
    }
    void TearDown() override {
        engine::setLogStderrEnabled(true);
        fs::remove_all(dir_);
    }
    // The game on the save, headless, with `script` on standard input.
    void play(const std::string& script, robust::Child*& out) {
        out = new robust::Child({BRAWLER_EXE, "--headless", "--script", "-", "--store", save_}, script);
        ASSERT_TRUE(out->waitFor(30)) << "still running";
    }
    fs::path dir_;
    std::string save_;
};

TEST_F(SharedSave, SecondCopyPlaysWithoutSaving) {
    auto first = engine::Store::open(save_);  // this process is the copy that is running
    first->setInt(coinsKey(), 4000);
    first->flush();  // on disk before the second copy reads it: writes are committed off the caller's thread

    robust::Child* second = nullptr;
    play(
        "expect store get SavedCoins = 4000\nlaunch\nstep 10\nstore set SavedCoins 4100\n"
        "expect store get SavedCoins = 4100\n"
        "expect save = not saved: Another copy of the game is using this save: progress made here is not "
        "saved\n",
        second);
    EXPECT_EQ(second->exitStatus(), 0) << second->out() << second->err();
    EXPECT_NE(
        second->err().find("store: " + save_ + " is in use by another running copy of the game (process " +
                           std::to_string(getpid()) + "); this one reads it but saves nothing"),
        std::string::npos)
        << second->err();
    delete second;

    first->setInt(coinsKey(), 4100);
    first.reset();
    robust::Child* third = nullptr;
    play("expect store get SavedCoins = 4100\nexpect save = saved\n", third);
    EXPECT_EQ(third->exitStatus(), 0) << third->out() << third->err();
    EXPECT_EQ(third->err().find("in use"), std::string::npos) << third->err();
    delete third;
}

TEST_F(SharedSave, KilledCopyLeavesNoLockBehind) {
    std::fflush(stdout);
    pid_t crashed = fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0) {
        engine::Store* s = engine::Store::open(save_).release();
        s->setInt(coinsKey(), 300);
        s->flush();
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(crashed, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    robust::Child* next = nullptr;
    play("expect store get SavedCoins = 300\nstore set SavedCoins 400\nexpect save = saved\n", next);
    EXPECT_EQ(next->exitStatus(), 0) << next->out() << next->err();
    EXPECT_EQ(next->err().find("store:"), std::string::npos) << next->err();
    delete next;
    EXPECT_EQ(engine::Store::open(save_)->getInt(coinsKey()), 400);
}

TEST_F(SharedSave, RecordingThatCannotBeWrittenFailsTheRun) {
    robust::Child game(
        {BRAWLER_EXE, "--headless", "--script", "-", "--store", save_, "--record", "/dev/full"},
        "launch\nstep 30\n");
    ASSERT_TRUE(game.waitFor(30)) << "still running";
    EXPECT_EQ(game.signal(), 0);
    EXPECT_EQ(game.exitStatus(), 1) << game.err();
    EXPECT_NE(game.err().find("record: cannot write the recording /dev/full (No space left on device)"),
              std::string::npos)
        << game.err();
}

TEST_F(SharedSave, RecordingOntoTheSaveIsRefusedAndTheSaveKept) {
    engine::Store::open(save_)->setInt(coinsKey(), 900);
    const fs::path link = dir_ / "another-name.txt";
    fs::create_symlink(save_, link);
    for (const std::string& target : {save_, link.string(), save_ + "-wal"}) {
        SCOPED_TRACE(target);
        if (!fs::exists(target)) continue;
        robust::Child game({BRAWLER_EXE, "--headless", "--script", "-", "--store", save_, "--record", target},
                           "launch\nstep 5\n");
        ASSERT_TRUE(game.waitFor(30)) << "still running";
        EXPECT_EQ(game.exitStatus(), 2) << game.err();
        EXPECT_NE(game.err().find("is the save file"), std::string::npos) << game.err();
    }
    EXPECT_EQ(engine::Store::open(save_)->getInt(coinsKey()), 900);
}

TEST_F(SharedSave, AFileSizeLimitIsReportedAsAFullDiskNotACrash) {
    engine::Store::open(save_)->setInt(coinsKey(), 900);
    // Room for the shared-memory file (32 KiB) and a few writes to the log, not for twelve.
    const std::string limit =
        "--fsize=" + std::to_string(std::max<std::uintmax_t>(fs::file_size(save_), 32768) + 16384);
    std::string script = "expect store get SavedCoins = 900\n";
    for (int k = 1; k <= 12; ++k) script += "store set SavedCoins " + std::to_string(1000 + k) + "\n";
    script += "save\n";
    robust::Child game(
        {"/usr/bin/prlimit", limit, BRAWLER_EXE, "--headless", "--script", "-", "--store", save_}, script);
    ASSERT_TRUE(game.waitFor(60)) << "still running";
    EXPECT_EQ(game.signal(), 0) << "SIGXFSZ killed the game";
    EXPECT_NE(game.out().find("unsaved: Progress could not be saved: database or disk is full"),
              std::string::npos)
        << game.out() << game.err();
    EXPECT_NE(game.err().find("retrying"), std::string::npos) << game.err();
    EXPECT_GE(engine::Store::open(save_)->getInt(coinsKey()), 900);
}

TEST_F(SharedSave, ASaveThatCannotBeMadeIsToldBySave) {
    fs::create_directories(save_);
    robust::Child game(
        {BRAWLER_EXE, "--headless", "--script", "-", "--store", save_},
        "launch\nstep 5\nexpect save = not saved: Progress cannot be saved: a folder stands where the "
        "save file should be (" +
            save_ + ")\n");
    ASSERT_TRUE(game.waitFor(30)) << "still running";
    EXPECT_EQ(game.exitStatus(), 0) << game.out() << game.err();
}

}  // namespace

namespace {

// At quit, another program holds the save: the game says it is saving and counts down, and quits
// when the write lands or, at the bound, says what was lost.
TEST_F(SharedSave, QuitWithTheSaveHeldElsewhereShowsTheWaitAndEndsAtItsBound) {
    struct Case {
        double heldSeconds;  // < 0: held past the game's bound
        bool kept;
    };
    // The console's `store set` waits up to 3 s for its write itself; the quit's wait comes after.
    for (const Case c : {Case{2.0, true}, Case{-1.0, false}}) {
        SCOPED_TRACE(c.heldSeconds);
        fs::remove(save_);
        engine::Store::open(save_)->setInt(coinsKey(), 900);
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(save_.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        robust::Child game({BRAWLER_EXE, "--headless", "--script", "-", "--store", save_},
                           "store set SavedCoins 1200\n");
        if (c.heldSeconds > 0) {
            // Released once the quit's wait is shown, however long a loaded machine took to get
            // there, and then some of the wait's seconds later.
            for (int k = 0; k < 600 && !game.exited(); ++k) {
                if (game.err().find("Saving progress... ") != std::string::npos) break;
                game.waitFor(0.1);
            }
            game.waitFor(c.heldSeconds);
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        const bool ended = game.waitFor(60);
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        ASSERT_TRUE(ended) << "the quit's wait has no bound";
        EXPECT_EQ(game.exitStatus(), 0) << game.err();
        EXPECT_NE(game.err().find("Saving progress... "), std::string::npos) << game.err();
        const bool toldLost =
            game.err().find("Progress could not be saved: the last change is lost") != std::string::npos;
        EXPECT_EQ(toldLost, !c.kept) << game.err();
        EXPECT_EQ(engine::Store::open(save_)->getInt(coinsKey()), c.kept ? 1200 : 900);
    }
}

}  // namespace
