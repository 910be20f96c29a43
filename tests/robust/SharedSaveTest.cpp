// One running game per save: a second copy started on a save that a running copy holds says so,
// plays, and writes nothing to it; the lock of a copy that was killed never blocks a start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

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
