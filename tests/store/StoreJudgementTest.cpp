// The store's one judgement of a save's health and what follows it: a damaged write-ahead log, a
// schema whose names turned into blobs, a checksum cleared by hand, a kill at every step of a
// rebuild, and every way the one-copy lock can fail to hold.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
// The immutable-file case needs Linux's file flags; the browser build's tests have none.
#if __has_include(<linux/fs.h>)
#include <linux/fs.h>
#define BRAWLER_HAS_FILE_FLAGS 1
#endif
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "StoreFixture.h"

namespace {

using namespace storetest;

void execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

constexpr std::size_t kWalHeader = 32, kFrame = 24 + 4096;

// Kept files beside the save: set aside ones and their companions, and any rebuild left behind.
std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string f = e.path().filename().string();
        if (f.find(".rebuild") != std::string::npos) out.push_back(f);
    }
    return out;
}

class StoreJudgementTest : public StoreTest {
  public:
    // A start that opens the save and is killed as its rebuild of the save reaches `step`.
    void openKilledAt(Store::RebuildStep step) {
        runKilledChild([&] {
            Store::setRebuildHookForTests([step](Store::RebuildStep reached) {
                if (reached == step) raise(SIGKILL);
            });
            Store::open(path_).release();
        });
    }
    // Coins 100, 200, ... 700 written one by one by a copy that was then killed (after `then`): the
    // newest progress lives only in the log.
    void writeLoggedSave(const std::function<void(Store&)>& then = {}) {
        runKilledChild([&] {
            auto* s = Store::open(path_).release();
            s->setInt("level", 3);
            // One transaction each: the log holds many frames.
            for (int coins = 100; coins <= 700; coins += 100) {
                s->setInt("coins", coins);
                s->flush();
            }
            if (then) then(*s);
        });
    }
    void clearDir() {
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    }
};

TEST_F(StoreJudgementTest, DamagedLogIsSetAsideWholeAndNoValueReadsWrong) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool damaged;  // false: what the log still holds is read exactly, silently
        int coins;     // when not damaged
    };
    auto flip = [](std::size_t at, int bit) {
        return [at, bit](std::string& wal) { wal[at] = static_cast<char>(wal[at] ^ (1 << bit)); };
    };
    const std::vector<Case> cases = {
        {"a bit of the first frame's page number", flip(kWalHeader + 3, 0), true, 0},
        {"a bit of the first frame's commit size", flip(kWalHeader + 7, 2), true, 0},
        {"a bit of the first frame's body", flip(kWalHeader + 24 + 300, 5), true, 0},
        {"a bit of a middle frame's body", flip(kWalHeader + 3 * kFrame + 24 + 4000, 7), true, 0},
        {"a bit of a middle frame's salt", flip(kWalHeader + 2 * kFrame + 9, 1), true, 0},
        {"a bit of a middle frame's checksum", flip(kWalHeader + 2 * kFrame + 17, 3), true, 0},
        {"a bit of the last frame's body", [](std::string& w) { w[w.size() - 100] ^= 0x10; }, true, 0},
        {"a bit of the last frame's salt", [](std::string& w) { w[w.size() - kFrame + 12] ^= 0x01; }, true,
         0},
        // No older round can have left frames in a log that was never reset: a frame whose salts
        // both differ is this round's, its salts damaged, whether or not its checksum still holds.
        {"a bit of each salt of the last frame",
         [](std::string& w) {
             w[w.size() - kFrame + 11] ^= 0x02;
             w[w.size() - kFrame + 15] ^= 0x40;
         },
         true, 0},
        {"each salt and the checksum of the last frame",
         [](std::string& w) {
             w[w.size() - kFrame + 8] ^= 0x01;
             w[w.size() - kFrame + 12] ^= 0x01;
             w[w.size() - kFrame + 19] ^= 0x01;
         },
         true, 0},
        {"the log header's salts changed", flip(16, 0), true, 0},
        {"the log header's page size", flip(10, 1), true, 0},
        {"the log header's checksum", flip(27, 4), true, 0},
        // What a kill between a frame's header and its page leaves: the transaction never ended.
        {"a last frame cut short", [](std::string& w) { w.resize(w.size() - 2000); }, false, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearDir();
        writeLoggedSave();
        std::string wal = readBytes(path_ + "-wal");
        ASSERT_GE(wal.size(), kWalHeader + 8 * kFrame);
        c.damage(wal);
        writeBytes(path_ + "-wal", wal);
        engine::clearLogLines();

        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        EXPECT_TRUE(s->persistent());
        const int coins = s->getInt("coins");
        EXPECT_TRUE(coins == 0 || (coins % 100 == 0 && coins <= 700)) << coins << " was never written";
        EXPECT_TRUE(s->getInt("level") == 0 || s->getInt("level") == 3);
        if (!c.damaged) {
            EXPECT_EQ(coins, c.coins);
            EXPECT_EQ(log, "-");
            continue;
        }
        EXPECT_NE(s->notice().find("damaged"), std::string::npos) << s->notice();
        EXPECT_NE(log.find("write-ahead log"), std::string::npos) << log;
        const auto aside = setAsideFiles(dir_, "progress.db");
        ASSERT_EQ(aside.size(), 1u) << log;
        EXPECT_EQ(readBytes(aside[0].string() + "-wal"), wal) << "the damaged log is kept as it was";
        expectNextWriteLands(s, 5);
    }
}

// After a checkpoint the log starts a new round over the old one: the old round's frames behind
// the new ones are SQLite's to ignore, and are no damage. The new round's last frame with its salts
// damaged looks like one of them but for its checksum, which runs on from the new round.
TEST_F(StoreJudgementTest, AnOlderRoundsFramesAreNoDamageButTheLastFramesSaltsAre) {
    auto writeResetLog = [&] {
        writeLoggedSave([&](Store& s) {
            sqlite3* other = nullptr;
            sqlite3_open(path_.c_str(), &other);
            sqlite3_exec(other, "PRAGMA wal_checkpoint(FULL)", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            s.setInt("coins", 800);  // the first write after the checkpoint starts a new round
            s.flush();
        });
    };
    // Where this round's frames end: the first frame without the header's salts.
    auto roundEnd = [](const std::string& wal) {
        std::size_t at = kWalHeader;
        while (at + kFrame <= wal.size() && wal.compare(at + 8, 8, wal, 16, 8) == 0) at += kFrame;
        return at;
    };
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "the last frame's salts damaged" : "as SQLite left it");
        clearDir();
        writeResetLog();
        std::string wal = readBytes(path_ + "-wal");
        const std::size_t end = roundEnd(wal);
        ASSERT_GT(wal.size(), end + kFrame) << "an older round's frames follow this round's";
        ASSERT_GT(end, kWalHeader);
        if (damaged) {
            // The worst case: salts just like those of the older frames behind it.
            wal.replace(end - kFrame + 8, 8, wal, end + 8, 8);
            writeBytes(path_ + "-wal", wal);
        }
        engine::clearLogLines();
        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        if (!damaged) {
            EXPECT_EQ(s->getInt("coins"), 800);
            EXPECT_EQ(log, "-");
            continue;
        }
        EXPECT_NE(log.find("write-ahead log is damaged"), std::string::npos) << log;
        EXPECT_NE(s->notice().find("damaged"), std::string::npos) << s->notice();
        EXPECT_EQ(setAsideFiles(dir_, "progress.db").size(), 1u) << log;
        const int coins = s->getInt("coins");
        EXPECT_TRUE(coins == 0 || (coins % 100 == 0 && coins <= 800)) << coins << " was never written";
    }
}

TEST_F(StoreJudgementTest, SchemaNamesTurnedToBlobsAreDamageAndTheEntriesAreKept) {
    for (const char* column : {"type", "name"}) {
        SCOPED_TRACE(column);
        clearDir();
        {
            auto s = Store::open(path_);
            s->setInt("coins", 4321);
            s->setInt("level", 7);
        }
        // One bit of the record header: a text's serial type is odd, a blob's even.
        dropBackups();
        execSql(path_, ("PRAGMA writable_schema=ON; UPDATE sqlite_schema SET " + std::string(column) +
                        " = CAST(" + column + " AS BLOB) WHERE tbl_name = 'progress' AND type = 'table'")
                           .c_str());
        engine::clearLogLines();
        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        EXPECT_EQ(s->getInt("coins"), 4321);
        EXPECT_EQ(s->getInt("level"), 7);
        EXPECT_NE(s->notice().find("damaged"), std::string::npos) << log;
        EXPECT_EQ(setAsideFiles(dir_, "progress.db").size(), 1u);
        expectNextWriteLands(s, 4421);
    }
}

TEST_F(StoreJudgementTest, ARowChecksumClearedByHandIsDamage) {
    {
        auto s = Store::open(path_);
        s->setInt("coins", 4321);
        s->setInt("level", 7);
    }
    // The value changed and its checksum cleared, as an older build's write would leave it, but
    // with the file still marked as fully summed: nothing of this build wrote that.
    dropBackups();
    execSql(path_,
            "DROP TRIGGER progress_unchecked_update; UPDATE progress SET value = 99999, checksum = NULL "
            "WHERE key = 'coins'");
    execSql(
        path_,
        "CREATE TRIGGER progress_unchecked_update AFTER UPDATE OF value ON progress WHEN new.checksum IS "
        "old.checksum AND new.value IS NOT old.value BEGIN UPDATE progress SET checksum = NULL WHERE rowid = "
        "new.rowid; DELETE FROM progress_meta WHERE name = 'summed'; END");
    engine::clearLogLines();
    auto s = Store::open(path_);
    const std::string log = engine::takeLogLines();
    EXPECT_EQ(s->getInt("coins"), 0) << "a value without its checksum is not believed";
    EXPECT_EQ(s->getInt("level"), 7);
    EXPECT_NE(log.find("entry 'coins' lost its checksum"), std::string::npos) << log;
    EXPECT_EQ(setAsideFiles(dir_, "progress.db").size(), 1u);
}

TEST_F(StoreJudgementTest, AReadOnlyFileWithDamageSqliteReportsAsAnErrorIsToldAndKept) {
    struct Case {
        const char* name;
        mode_t folderMode;
        bool rebuilt;  // the folder lets it be set aside
        const char* notice;
    };
    const Case cases[] = {
        {"in a writable folder", 0755, true, "The save file was damaged and set aside: progress starts over"},
        {"in a read-only folder", 0555, false,
         "The save file is damaged: progress is not saved this session"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chmod(dir_.c_str(), 0755);
        clearDir();
        Store::open(path_)->setInt("coins", 300);
        fs::remove(path_ + ".lock");
        // A read version SQLite does not know: every statement fails with "file is not a database".
        std::string bytes = readBytes(path_);
        dropBackups();
        bytes[19] = 3;
        writeBytes(path_, bytes);
        ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(chmod(dir_.c_str(), c.folderMode), 0);
        runUnprivileged([&] {
            auto s = Store::open(path_);
            EXPECT_EQ(s->persistent(), c.rebuilt);
            EXPECT_EQ(s->notice(), c.notice);
            EXPECT_NE(engine::takeLogLines().find(path_ + " is damaged ("), std::string::npos);
            s->setInt("coins", 400);
        });
        chmod(dir_.c_str(), 0755);
        const auto aside = setAsideFiles(dir_, "progress.db");
        EXPECT_EQ(aside.size(), c.rebuilt ? 1u : 0u);
        EXPECT_EQ(readBytes(c.rebuilt ? aside.at(0) : fs::path(path_)), bytes)
            << "the damaged file is untouched";
        if (c.rebuilt) {
            EXPECT_EQ(Store::open(path_)->getInt("coins"), 400);
        }
    }
}

TEST_F(StoreJudgementTest, AKillAtEveryStepOfARebuildLeavesTheDamagedFileOrTheWholeRebuiltOne) {
    using Step = Store::RebuildStep;
    for (const Step step : {Step::Written, Step::Whole, Step::SetAside, Step::InPlace}) {
        SCOPED_TRACE(static_cast<int>(step));
        clearDir();
        {
            auto s = Store::open(path_);
            s->setInt("coins", 4321);
            s->setInt("level", 7);
        }
        // A damaged index: every entry still reads from the table.
        execSql(path_, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = sql WHERE 0");
        {
            std::string bytes = readBytes(path_);
            sqlite3* db = nullptr;
            sqlite3_open(path_.c_str(), &db);
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(
                db, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_progress_1'", -1, &q,
                nullptr);
            ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
            const std::size_t page = static_cast<std::size_t>(sqlite3_column_int(q, 0));
            sqlite3_finalize(q);
            sqlite3_close(db);
            const std::size_t at = bytes.find("coins", (page - 1) * 4096);
            ASSERT_NE(at, std::string::npos);
            bytes[at + 4] ^= 0x01;
            writeBytes(path_, bytes);
        }
        dropBackups();
        const std::string damaged = readBytes(path_);
        openKilledAt(step);
        engine::clearLogLines();
        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("coins"), 4321) << log;
        EXPECT_EQ(s->getInt("level"), 7) << log;
        if (step != Step::InPlace) {
            EXPECT_NE(s->notice().find("damaged"), std::string::npos) << log;
        }
        const auto aside = setAsideFiles(dir_, "progress.db");
        ASSERT_EQ(aside.size(), 1u) << log;
        EXPECT_EQ(readBytes(aside[0]), damaged);
        EXPECT_TRUE(leftovers(dir_).empty());
        s.reset();
        engine::clearLogLines();
        EXPECT_EQ(Store::open(path_)->getInt("coins"), 4321);
        EXPECT_EQ(engine::takeLogLines(), "-");
    }
}

// A first start killed while its new, empty save is being made leaves nothing damaged: the next
// start finishes it in silence and the player is told of no damage.
TEST_F(StoreJudgementTest, AKillWhileANewSaveIsMadeIsNoDamage) {
    using Step = Store::RebuildStep;
    for (const Step step : {Step::Written, Step::Whole, Step::SetAside, Step::InPlace}) {
        SCOPED_TRACE(static_cast<int>(step));
        clearDir();
        openKilledAt(step);
        engine::clearLogLines();
        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        EXPECT_TRUE(s->persistent()) << log;
        EXPECT_EQ(s->notice(), "") << log;
        EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
        EXPECT_TRUE(setAsideFiles(dir_, "progress.db").empty());
        EXPECT_TRUE(leftovers(dir_).empty());
        s->setInt("coins", 5);
        s.reset();
        EXPECT_EQ(Store::open(path_)->getInt("coins"), 5);
    }
}

TEST_F(StoreJudgementTest, ALockThatCannotBeUsedMeansThisCopySavesNothingAndSaysSo) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& lock)> make;  // false: cannot be made here
    };
    const std::string target = (dir_ / "precious.txt").string();
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& l) { return fs::create_directory(l); }},
        {"a dangling link",
         [this](const std::string& l) { return symlink((dir_ / "nowhere").c_str(), l.c_str()) == 0; }},
        {"a link to another file",
         [&target](const std::string& l) {
             writeBytes(target, "keep me");
             return symlink(target.c_str(), l.c_str()) == 0;
         }},
        {"a FIFO", [](const std::string& l) { return mkfifo(l.c_str(), 0644) == 0; }},
        {"an immutable file",
         [](const std::string& l) {
#ifdef BRAWLER_HAS_FILE_FLAGS
             const int fd = ::open(l.c_str(), O_RDONLY | O_CREAT, 0644);
             int flags = FS_IMMUTABLE_FL;
             const bool ok = fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
             if (fd >= 0) ::close(fd);
             return ok;
#else
             (void)l;
             return false;
#endif
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearDir();
        Store::open(path_)->setInt("coins", 300);
        fs::remove(path_ + ".lock");
        if (!c.make(path_ + ".lock")) {
            std::printf("[ skipped ] the lock as %s cannot be made here\n", c.name);
            continue;
        }
        engine::clearLogLines();
        {
            auto s = Store::open(path_);
            const std::string log = engine::takeLogLines();
            EXPECT_FALSE(s->persistent());
            EXPECT_EQ(s->getInt("coins"), 300);
            EXPECT_NE(s->notice().find("Progress cannot be saved: the save's lock file cannot be used"),
                      std::string::npos)
                << s->notice();
            EXPECT_NE(log.find("the lock " + path_ + ".lock cannot be used"), std::string::npos) << log;
            s->setInt("coins", 400);
        }
        if (fs::exists(target)) {
            EXPECT_EQ(readBytes(target), "keep me") << "the link's target is untouched";
        }
#ifdef BRAWLER_HAS_FILE_FLAGS
        int flags = 0;
        if (const int fd = ::open((path_ + ".lock").c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK); fd >= 0) {
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
            ::close(fd);
        }
#endif
        fs::remove_all(path_ + ".lock");
        EXPECT_EQ(Store::open(path_)->getInt("coins"), 300) << "nothing was written without the lock";
    }
}

TEST_F(StoreJudgementTest, ALockRemovedWhileRunningStopsThisCopyFromSaving) {
    auto first = Store::open(path_);
    first->setInt("coins", 100);
    ASSERT_TRUE(first->flush());
    fs::remove(path_ + ".lock");
    auto second = Store::open(path_);
    ASSERT_TRUE(second->persistent()) << "the lock file is gone: a second copy takes a fresh one";
    engine::clearLogLines();
    first->setInt("coins", 700);
    EXPECT_FALSE(first->flush());
    EXPECT_FALSE(first->persistent());
    EXPECT_EQ(first->notice(), "Progress is no longer saved: the save's lock file was removed or replaced");
    EXPECT_NE(engine::takeLogLines().find("the lock of " + path_ + " is lost"), std::string::npos);
    second->setInt("coins", 200);
    first.reset();
    second.reset();
    EXPECT_EQ(Store::open(path_)->getInt("coins"), 200) << "only the copy holding the lock wrote";
}

TEST_F(StoreJudgementTest, WritesAreCommittedOffTheGameThreadInOrderAndReadAtOnce) {
    std::mutex m;
    std::vector<std::thread::id> committers;
    Store::setCommitHookForTests([&] {
        std::lock_guard lk(m);
        committers.push_back(std::this_thread::get_id());
    });
    auto s = Store::open(path_);
    // Another program holds the file's write lock while the game writes.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setInt("coins", 100);
    s->setInt("coins", 200);
    s->setInt("level", 2);
    EXPECT_EQ(s->getInt("coins"), 200) << "a read sees every earlier write";
    EXPECT_EQ(s->getInt("level"), 2);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(s->flush());
    Store::setCommitHookForTests({});
    {
        std::lock_guard lk(m);
        ASSERT_FALSE(committers.empty());
        for (const auto& id : committers)
            EXPECT_NE(id, std::this_thread::get_id()) << "committed on the game's thread";
    }
    s.reset();
    auto again = Store::open(path_);
    EXPECT_EQ(again->getInt("coins"), 200);
    EXPECT_EQ(again->getInt("level"), 2);
}

TEST_F(StoreJudgementTest, QuitStartsTheLastWritesWithoutWaitingAndCountsTheirBoundDown) {
    auto s = Store::open(path_);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setInt("coins", 300);
    s->beginClose();  // returns at once, though the lock is held
    const double first = s->closeSecondsLeft();
    EXPECT_GT(first, 5.0) << "the wait is bounded, and the bound is counted from the quit";
    EXPECT_LE(first, 12.0);
    EXPECT_EQ(s->unsaved(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(s->closeSecondsLeft(), first) << "counts down";
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    for (int i = 0; i < 200 && s->closeSecondsLeft() > 0.0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(s->closeSecondsLeft(), 0.0) << "done once the lock is let go";
    EXPECT_EQ(s->unsaved(), 0u);
    s->setInt("level", 9);  // the game ends after its quit's wait, and may write on the way
    s.reset();
    auto again = Store::open(path_);
    EXPECT_EQ(again->getInt("coins"), 300);
    EXPECT_EQ(again->getInt("level"), 9) << "a write after the writer ended is lost";
}

TEST_F(StoreJudgementTest, BackupsKeepTheLastThreeGoodCopiesRotated) {
    auto coinsIn = [](const std::string& file) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = 'coins'", -1, &q, nullptr);
        const int v = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        sqlite3_close(db);
        return v;
    };
    auto s = Store::open(path_);
    for (int coins = 100; coins <= 500; coins += 100) {
        s->setInt("coins", coins);
        s->keepBackup();  // a won fight
        ASSERT_TRUE(s->flush());
    }
    EXPECT_EQ(coinsIn(path_ + ".backup-1"), 500);
    EXPECT_EQ(coinsIn(path_ + ".backup-2"), 400);
    EXPECT_EQ(coinsIn(path_ + ".backup-3"), 300);
    EXPECT_FALSE(fs::exists(path_ + ".backup-4"));
    EXPECT_FALSE(fs::exists(path_ + ".backup-new"));
    s->setInt("coins", 650);
    s.reset();  // quit
    EXPECT_EQ(coinsIn(path_ + ".backup-1"), 650);
    EXPECT_EQ(coinsIn(path_ + ".backup-3"), 400);
}

TEST_F(StoreJudgementTest, ADamagedSaveIsRestoredFromTheNewestGoodBackupAndSaysWhatCameBack) {
    Store::setBackupSummary([](const Store::Entries& e) {
        auto at = [&e](const char* k) { return e.count(k) ? e.at(k) : 0; };
        return std::to_string(at("coins")) + " coins, " + std::to_string(at("levels")) + " levels";
    });
    {
        auto s = Store::open(path_);
        s->setInt("coins", 300);
        s->setInt("levels", 4);
    }
    // The newest copy is itself damaged: the one before it comes back.
    {
        auto s = Store::open(path_);
        s->setInt("coins", 999);
    }
    std::string newest = readBytes(path_ + ".backup-1");
    newest.resize(60);
    writeBytes(path_ + ".backup-1", newest);
    writeBytes(path_, std::string(5000, 'x'));
    engine::clearLogLines();
    auto s = Store::open(path_);
    const std::string log = engine::takeLogLines();
    Store::setBackupSummary({});
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("coins"), 300);
    EXPECT_EQ(s->getInt("levels"), 4);
    EXPECT_TRUE(s->notice().starts_with("Progress restored from a backup of ")) << s->notice();
    EXPECT_TRUE(s->notice().ends_with(": 300 coins, 4 levels")) << s->notice();
    EXPECT_NE(log.find("restored from the backup of"), std::string::npos) << log;
    EXPECT_EQ(readBytes(path_ + ".backup-1"), newest) << "a backup is read, never changed";
    EXPECT_EQ(setAsideFiles(dir_, "progress.db").size(), 1u);
    expectNextWriteLands(s, 310);
}

}  // namespace
