/*
 * Runs the store against real files through the states a save can be in: healthy, damaged, cut
 * short, unwritable, impossible to create, or left behind by a killed process. A typical case
 * prepares the folder, clears the captured log, opens the store, and then compares values, notice,
 * log text and the files on disk. The folder, the log capture, the permission bits and the
 * environment variables outlive a single case, so the loops reset what they touch before the next
 * one. Closing a store before its file is examined or reopened is what makes a check speak of the
 * disk and not of memory.
 */
#include "store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "StoreFixture.h"
#include "core/Log.h"
#include "store/MemoryStore.h"

namespace fs = std::filesystem;
using engine::Store;

namespace {

using namespace storetest;

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
    // A vector keeps the order and the repeated key, which a map would not: "overwritten" is set
    // to 1 and then to -2. The other entries cover both ends of the 32-bit range, an empty key,
    // and a key that would break an SQL statement if it were pasted into one.
    const std::vector<std::pair<std::string, int32_t>> entries = {
        {"coins", 1250},
        {"debt", -7},
        {"min", INT32_MIN},
        {"max", INT32_MAX},
        {"zero", 0},
        {"", 9},
        {"x'); DROP TABLE progress; --", 4},
        {"overwritten", 1},
        {"overwritten", -2},
    };
    {
        auto s = Store::open(path_);
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->path(), path_);
        for (const auto& [k, v] : entries) s->setInt(k, v);
    }
    auto s = Store::open(path_);
    EXPECT_TRUE(s->persistent());
    for (const auto& [k, v] : entries) {
        // The list still holds the replaced value 1 for this key, so comparing it here would fail;
        // the last value is checked on its own below.
        if (k != "overwritten") {
            EXPECT_EQ(s->getInt(k), v) << k;
        }
    }
    EXPECT_EQ(s->getInt("overwritten"), -2);
    EXPECT_EQ(s->getInt("never-written"), 0);
    EXPECT_EQ(s->getInt("coin"), 0) << "keys match whole, not by prefix";
    EXPECT_EQ(engine::takeLogLines(), "-");
}

TEST_F(StoreTest, MemoryStoreKeepsValuesWithoutFile) {
    auto s = Store::openInMemory();
    EXPECT_FALSE(s->persistent());
    EXPECT_EQ(s->path(), "");
    EXPECT_EQ(s->getInt("a"), 0);
    s->setInt("a", INT32_MIN);
    EXPECT_EQ(s->getInt("a"), INT32_MIN);
}

// The game sees its store only through IntStore; the save notice and the console's `save` read
// how the writes fare there, whatever store it is.
TEST_F(StoreTest, TheGamesViewOfAStoreSaysHowItsWritesFare) {
    writeBytes(path_, std::string(5000, 'x'));
    engine::clearLogLines();
    // Holding the stores by the interface type makes the checks below go through IntStore alone,
    // as the game does.
    std::unique_ptr<engine::IntStore> damaged = Store::open(path_);
    std::unique_ptr<engine::IntStore> memory = Store::openInMemory();
    engine::MemoryStore map;
    struct Case {
        const char* name;
        const engine::IntStore& store;
        bool persistent;
        const char* notice;  // a part of it; "" for none
    } cases[] = {
        {"a save file set aside as damaged", *damaged, true, "damaged"},
        {"a store in memory", *memory, false, ""},
        {"a map", map, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.store.persistent(), c.persistent) << c.name;
        EXPECT_EQ(c.store.unsaved(), 0u) << c.name;
        // An empty string in the table asks for exactly no notice. Otherwise a part is enough, and
        // the revision must have left 0, so that a reader comparing revisions can see there is
        // something to show.
        if (*c.notice) {
            EXPECT_NE(c.store.notice().find(c.notice), std::string::npos)
                << c.name << ": " << c.store.notice();
            EXPECT_GT(c.store.noticeRevision(), 0u) << c.name;
        } else {
            EXPECT_EQ(c.store.notice(), "") << c.name;
        }
    }
    engine::takeLogLines();
}

TEST_F(StoreTest, DamagedFilesAreSetAsideAndPlayStartsEmpty) {
    struct Case {
        const char* name;
        // The fixture is passed in, not captured, so the table entries hold no state and reach the
        // path through their argument.
        std::function<void(StoreTest&)> damage;
        std::string strayWal;  // a WAL found next to the damaged file moves with it, unchanged
    };
    const std::vector<Case> cases = {
        {"garbage bytes with a stray WAL",
         [](StoreTest& t) {
             std::string junk(5000, '\0');
             // Gives a fixed pattern that is the same on each run: 7, 138, 18 and so on, with all
             // bytes below 251. It does not begin with SQLite's header text.
             for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) % 251);
             writeBytes(t.path_, junk);
             writeBytes(t.path_ + "-wal", "not a wal either");
         },
         "not a wal either"},
        {"truncated real save",
         [](StoreTest& t) {
             t.writeRealSave(300);
             // The first half stays genuine, header included, so the file still begins like a
             // healthy database and the loss has to be noticed further on.
             fs::resize_file(t.path_, fs::file_size(t.path_) / 2);
         },
         ""},
        {"real save with a broken header",
         [](StoreTest& t) {
             t.writeRealSave(10);
             std::string bytes = readBytes(t.path_);
             // The replacement is 16 bytes long, the same as SQLite's header text, so the rest of
             // the file keeps its offsets and only the header is wrong.
             bytes.replace(0, 16, "definitely-not-a");
             writeBytes(t.path_, bytes);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        c.damage(*this);
        // Making a real save can leave a backup, and with one at hand the store could restore
        // progress instead of starting empty, which is what this test expects.
        dropBackups();
        // Read after the damage and before the opening, so it is the exact content that the
        // set-aside file must still have.
        const std::string original = readBytes(path_);
        engine::clearLogLines();

        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("level.1.best-time"), 0);
        s->setInt("coins", 5);
        s.reset();

        auto aside = setAsideFiles(dir_, "progress.db");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), original) << "the damaged file is kept as it was";
        if (!c.strayWal.empty()) {
            EXPECT_EQ(readBytes(aside[0].string() + "-wal"), c.strayWal);
        }
        EXPECT_NE(log.find("store: " + path_ + " is damaged ("), std::string::npos) << log;
        EXPECT_NE(log.find("); set aside as " + aside[0].string() + ", starting with empty progress"),
                  std::string::npos)
            << log;

        // The second opening shows that the replacement file is sound: it returns the value just
        // saved, and the count of set-aside files stays at one.
        auto again = Store::open(path_);
        EXPECT_EQ(again->getInt("coins"), 5);
        EXPECT_EQ(setAsideFiles(dir_, "progress.db").size(), 1u) << "the fresh file is healthy";
    }
}

TEST_F(StoreTest, SaveCutToZeroOrOneByteIsDamageWithANotice) {
    // A save is only ever renamed into place whole, so a file this short is one that was cut.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(size);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        // The temporary store is destroyed at the end of this statement, so the file is closed
        // before it is cut.
        Store::open(path_)->setInt("coins", 300);
        dropBackups();
        fs::resize_file(path_, size);
        engine::clearLogLines();
        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("coins"), 0);
        EXPECT_EQ(s->notice(), "The save file was damaged and set aside: progress starts over");
        EXPECT_NE(log.find("is damaged (it is cut short at " + std::to_string(size) + " bytes)"),
                  std::string::npos)
            << log;
        const auto aside = setAsideFiles(dir_, "progress.db");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), size);
        expectNextWriteLands(s, 3);
    }
}

TEST_F(StoreTest, UnwritableFileServesSavedValuesAndKeepsWritesInMemory) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
    };
    const Case cases[] = {
        {"read-only file", 0777, 0444},
        {"read-only folder", 0555, 0666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing files needs write permission on the folder, so it is given back before the
        // clean-up.
        chmod(dir_.c_str(), 0755);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        {
            auto s = Store::open(path_);
            s->setInt("coins", 120);
            s->setInt("level", 3);
        }
        ASSERT_EQ(chmod(path_.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(dir_.c_str(), c.folderMode), 0);

        // Root ignores permission bits, so under root the file would be writable and the case
        // would prove nothing.
        runUnprivileged([&] {
            engine::clearLogLines();
            auto s = Store::open(path_);
            EXPECT_FALSE(s->persistent());
            EXPECT_EQ(s->path(), path_);
            EXPECT_EQ(s->getInt("coins"), 120);
            EXPECT_EQ(s->getInt("level"), 3);
            s->setInt("coins", 150);
            s->setInt("unlocked", 1);
            s->setInt("unlocked", 2);
            EXPECT_EQ(s->getInt("coins"), 150);
            EXPECT_EQ(s->getInt("unlocked"), 2);
            EXPECT_EQ(s->getInt("level"), 3);
            const std::string log = engine::takeLogLines();
            // One line is expected in total, although three writes follow the opening: the failure
            // is not logged again for each of them.
            EXPECT_EQ(countOf(log, "store: " + path_ + " cannot be written ("), 1) << log;
        });

        // The normal modes come back before the file is opened again, so this last part checks
        // what is on disk with nothing in the way.
        chmod(dir_.c_str(), 0755);
        chmod(path_.c_str(), 0644);
        EXPECT_TRUE(setAsideFiles(dir_, "progress.db").empty()) << "an unwritable file is not damage";
        auto s = Store::open(path_);
        // The 150 set above lived only in that store's memory, so the file still has 120 and knows
        // nothing of "unlocked".
        EXPECT_EQ(s->getInt("coins"), 120);
        EXPECT_EQ(s->getInt("unlocked"), 0);
    }
}

TEST_F(StoreTest, FolderThatCannotBeMadeOrAFolderAtThePathFallsBackToMemoryAndTellsThePlayer) {
    // A plain file cannot have a folder beneath it, so creating the first case's parent folder
    // fails whatever the user's rights are.
    writeBytes(dir_ / "plain-file", "x");
    fs::create_directories(dir_ / "folder" / "progress.db");
    struct Case {
        fs::path path;
        std::string notice;
    };
    const Case cases[] = {
        {dir_ / "plain-file" / "brawler" / "progress.db",
         "Progress cannot be saved: cannot create " + (dir_ / "plain-file" / "brawler").string()},
        {dir_ / "folder" / "progress.db",
         "Progress cannot be saved: a folder stands where the save file should be (" +
             (dir_ / "folder" / "progress.db").string() + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::clearLogLines();
        auto s = Store::open(c.path.string());
        EXPECT_FALSE(s->persistent());
        EXPECT_EQ(s->path(), "");
        // Only the beginning is compared, which leaves room for further text such as the system's
        // reason after the path.
        EXPECT_EQ(s->notice().substr(0, c.notice.size()), c.notice);
        s->setInt("coins", 8);
        EXPECT_EQ(s->getInt("coins"), 8);
        // The log carries the notice without its opening words: "Progress cannot be saved: cannot
        // create X" is looked for as "store: cannot create X".
        EXPECT_NE(engine::takeLogLines().find(
                      "store: " + c.notice.substr(std::string("Progress cannot be saved: ").size())),
                  std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "folder" / "progress.db")) << "nothing is made inside the folder";
}

TEST_F(StoreTest, WriteSurvivesTheProcessBeingKilled) {
    // No destructor, no close, no checkpoint: the writes live only in the WAL.
    runKilledChild([&] {
        // Giving up ownership means that no destructor closes the store in the child.
        Store* s = Store::open(path_).release();
        s->setInt("coins", 77);
        s->setInt("level", -4);
        EXPECT_TRUE(s->flush());
    });
    // SQLite deletes the log when the last connection closes cleanly, so its presence shows that
    // no clean close took place.
    EXPECT_TRUE(fs::exists(path_ + "-wal"));

    // Plain SQLite looks at the files first, before the store can repair or replace anything. A
    // sound database answers the check with the single row "ok".
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    // The text from the row belongs to the statement, so it is compared before this call. The
    // statement must be finalized before the close, which otherwise fails with SQLITE_BUSY.
    sqlite3_finalize(st);
    sqlite3_close(db);

    auto s = Store::open(path_);
    EXPECT_EQ(s->getInt("coins"), 77);
    EXPECT_EQ(s->getInt("level"), -4);
    EXPECT_EQ(engine::takeLogLines(), "-");
}

TEST_F(StoreTest, DefaultPathFollowsTheDataFolderRules) {
    // Copies the value, since a later setenv may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto oldHome = saved("HOME");
    const auto oldXdg = saved("XDG_DATA_HOME");
    const std::string home = (dir_ / "home").string();
    const std::string xdg = (dir_ / "xdg").string();
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all lead to
    // .local/share under HOME.
    const Case cases[] = {
        {xdg, xdg + "/brawler/progress.db"},
        {std::nullopt, home + "/.local/share/brawler/progress.db"},
        {std::string(""), home + "/.local/share/brawler/progress.db"},
        {std::string("relative/data"), home + "/.local/share/brawler/progress.db"},
    };
    setenv("HOME", home.c_str(), 1);
    for (const auto& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(Store::defaultPath(), c.expected);
        // Asking for the path also creates its folder; nothing else in this test does so.
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path())) << c.expected;
    }
    // The environment belongs to the whole process, so later tests would see the changed values. A
    // variable that was unset is removed again, not left empty.
    oldHome ? setenv("HOME", oldHome->c_str(), 1) : unsetenv("HOME");
    oldXdg ? setenv("XDG_DATA_HOME", oldXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

}  // namespace
