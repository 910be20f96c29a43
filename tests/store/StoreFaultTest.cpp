// Faults found in saves that SQLite's quick check lets through, and transient failures: a damaged
// index or header, a WAL without its database, writes that fail for a while, a lock held by another
// program, a second running copy of the game, a long path in the log, files of older builds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <string>
#include <vector>

#include "StoreFixture.h"

namespace {

using namespace storetest;

// ---- the file as SQLite itself sees it ----

struct Raw {
    sqlite3* db = nullptr;
    // sqlite3_open creates the database when the file is missing. The test of older builds relies
    // on this, since it starts from an empty folder.
    explicit Raw(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    // Closing the last connection to a WAL database checkpoints the log and removes it, so a Raw
    // that goes out of scope leaves its writes in the main file for whoever opens it next.
    ~Raw() { sqlite3_close(db); }
    void exec(const char* sql) {
        // sqlite3_exec runs all the statements of a semicolon-separated string in turn. A failed
        // assertion here leaves this method, not the calling test.
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    long long number(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        // Gives -1 when there is no row, and also when the SQL did not compile: the statement is
        // then null, which steps as a misuse error and may be finalized.
        long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return v;
    }
};

// Has to match the page size of the saves under test, as it turns page numbers into byte offsets.
constexpr std::size_t kPage = 4096;

// The page (from 1) where the table or index called `name` starts.
long long rootPage(const std::string& path, const std::string& name) {
    Raw raw(path);
    // An unknown name gives -1. The search in changeAfter then starts far beyond the end of the
    // file, finds nothing and fails its assertion instead of damaging some other page.
    return raw.number(("SELECT rootpage FROM sqlite_schema WHERE name = '" + name + "'").c_str());
}

// Changes the byte `shift` places after the first `needle` on the page.
void changeAfter(const std::string& path, long long page, const std::string& needle, std::size_t shift) {
    std::string bytes = readBytes(path);
    // Pages count from 1, so page 3 starts at byte 2 * 4096 = 8192.
    const std::size_t start = static_cast<std::size_t>(page - 1) * kPage;
    const std::size_t at = bytes.find(needle, start);
    ASSERT_NE(at, std::string::npos);
    // The search runs on to the end of the file, so a match may belong to a later page. Changing
    // that one would test a different kind of damage than the case names.
    ASSERT_LT(at, start + kPage) << needle << " is not on page " << page;
    // Flipping the lowest bit is sure to change the byte and keeps the file's length: with "coins"
    // and a shift of 4, the 's' (0x73) becomes 'r' (0x72).
    bytes[at + shift] = static_cast<char>(bytes[at + shift] ^ 0x01);
    writeBytes(path, bytes);
}

// The offset must lie inside the file, as the string is indexed without a check. The callers pass
// offsets within SQLite's 100-byte file header.
void setByte(const std::string& path, std::size_t offset, unsigned char value) {
    std::string bytes = readBytes(path);
    bytes[offset] = static_cast<char>(value);
    writeBytes(path, bytes);
}

class StoreFaultTest : public StoreTest {
  public:
    // coins 4321 and level 7, closed cleanly (no WAL left).
    void writeSave() {
        // The store closes when s goes out of scope. Without that the entries could still sit in
        // the WAL, and the tests that edit bytes of the main file would miss them.
        auto s = Store::open(path_);
        s->setInt("coins", 4321);
        s->setInt("level", 7);
    }
};

TEST_F(StoreFaultTest, DamageSqliteDoesNotCallCorruptIsFoundSetAsideAndRebuilt) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        int coins;  // read after the rebuild: what still read, or 0
        int level;
        // A part of the log line that must appear, so each case proves which check found the
        // damage and not just that one did.
        const char* reason;
    };
    // What survives depends on where the damage lies. The index and the trigger can be made anew
    // from whole rows, so both entries remain; a changed key or value costs its own entry; a
    // header SQLite refuses to read past costs both. A write version above 2 still allows reading,
    // so that case keeps its entries, while the same number as read version does not.
    const std::vector<Case> cases = {
        {"a byte of the key index",
         [](const std::string& p) { changeAfter(p, rootPage(p, "sqlite_autoindex_progress_1"), "coins", 4); },
         4321, 7, "index"},
        {"a byte inside a stored value",
         [](const std::string& p) { changeAfter(p, rootPage(p, "progress"), "coins", 6); }, 0, 7,
         "entry 'coins' does not match its checksum"},
        {"a byte of a stored key",
         [](const std::string& p) { changeAfter(p, rootPage(p, "progress"), "level", 0); }, 4321, 0,
         "missing from index"},
        {"write version byte", [](const std::string& p) { setByte(p, 18, 3); }, 4321, 7,
         "it opens read-only although its mode allows writing"},
        {"read version byte", [](const std::string& p) { setByte(p, 19, 3); }, 0, 0, "not a database"},
        {"schema format number", [](const std::string& p) { setByte(p, 47, 9); }, 0, 0,
         "unsupported file format"},
        {"text encoding", [](const std::string& p) { setByte(p, 59, 2); }, 0, 0, "malformed database schema"},
        {"a trigger's text", [](const std::string& p) { changeAfter(p, 1, "checksum = NULL", 11); }, 4321, 7,
         "the definition of progress_unchecked_update is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, and a set-aside file left by the case before would break the
        // count of exactly one below.
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        writeSave();
        // With a backup at hand the store could restore both entries from it, which would hide
        // what the rebuild itself can still read.
        dropBackups();
        c.damage(path_);
        // Taken before the store opens, because the rebuild puts a new file at this path.
        const std::string damaged = readBytes(path_);
        engine::clearLogLines();

        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("coins"), c.coins);
        EXPECT_EQ(s->getInt("level"), c.level);
        EXPECT_NE(s->notice().find("damaged"), std::string::npos) << s->notice();
        const auto aside = setAsideFiles(dir_, "progress.db");
        ASSERT_EQ(aside.size(), 1u) << log;
        EXPECT_EQ(readBytes(aside[0]), damaged) << "the damaged file is kept as it was";
        EXPECT_NE(log.find("store: " + path_ + " is damaged ("), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_NE(log.find("set aside as " + aside[0].string()), std::string::npos) << log;

        // The next win updates the one entry instead of adding a second row beside it.
        s->setInt("coins", c.coins + 100);
        s.reset();
        // One row is right both ways: a surviving entry is updated (4321 to 4421), a lost one is
        // inserted anew (0 to 100). A stale key index could hide the old row and let a second one
        // in.
        EXPECT_EQ(Raw(path_).number("SELECT count(*) FROM progress WHERE key = 'coins'"), 1);
        engine::clearLogLines();
        auto again = Store::open(path_);
        EXPECT_EQ(again->getInt("coins"), c.coins + 100);
        EXPECT_EQ(again->getInt("level"), c.level);
        EXPECT_EQ(engine::takeLogLines(), "-") << "the rebuilt file is healthy";
    }
}

TEST_F(StoreFaultTest, ReadOnlyHeaderInAFileThatCannotBeWrittenIsNotDamage) {
    writeSave();
    // The same byte counts as damage in the table of cases above, where the file's mode allows
    // writing. Here the mode explains why the file opens read-only. It is set after this edit,
    // which needs a writable file.
    setByte(path_, 18, 3);
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    runUnprivileged([&] {
        auto s = Store::open(path_);
        EXPECT_FALSE(s->persistent());
        EXPECT_EQ(s->getInt("coins"), 4321);
    });
    EXPECT_TRUE(setAsideFiles(dir_, "progress.db").empty());
}

TEST_F(StoreFaultTest, WalWithoutItsDatabaseIsSetAsideAndReadNotDeleted) {
    // Never closed: the progress lives only in the WAL.
    runKilledChild([&] {
        // release() keeps the store from being destroyed when the body returns, which happens
        // before the kill. A normal close would move the log into the database and leave no WAL to
        // test.
        Store* s = Store::open(path_).release();
        s->setInt("coins", 77);
        // Commits run on another thread, so without this the kill could come before the entry
        // reaches the log.
        s->flush();
    });
    const std::string wal = readBytes(path_ + "-wal");
    ASSERT_FALSE(wal.empty());
    fs::remove(path_);

    auto s = Store::open(path_);
    const std::string log = engine::takeLogLines();
    EXPECT_TRUE(s->persistent());
    EXPECT_NE(log.find("store: " + path_ + "-wal"), std::string::npos) << log;
    EXPECT_NE(log.find("had no database beside it"), std::string::npos) << log;
    EXPECT_NE(log.find(", 1 entries read from it"), std::string::npos) << log;
    EXPECT_EQ(s->getInt("coins"), 77) << "what the WAL held is carried into the new file";
    s.reset();
    // Opened again to show that the value reached the new file and was not just held in memory by
    // the store that read the log.
    EXPECT_EQ(Store::open(path_)->getInt("coins"), 77);
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string f = e.path().filename().string();
        // setAsideFiles leaves out the "-wal" companions, so the log is looked for by name here.
        if (f.starts_with("progress.db.damaged-") && f.ends_with("-wal")) kept = readBytes(e.path()) == wal;
    }
    EXPECT_TRUE(kept) << "the WAL is kept byte for byte under the set-aside name";
}

TEST_F(StoreFaultTest, WriteThatFailsIsKeptRetriedAndReportedOnce) {
    // The size limit and the signal setting apply to a whole process, so a child takes them and
    // the test runner keeps its own.
    runInChild([&] {
        // Writing past the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write fail with an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        auto s = Store::open(path_);
        s->setInt("coins", 100);
        // A disk that is full for a moment: no file may grow.
        rlimit full{0, RLIM_INFINITY};
        // Just the soft limit drops to 0. The hard limit stays unlimited, so the limit can be
        // raised again below without special rights.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        engine::clearLogLines();
        s->setInt("coins", 200);
        s->setInt("level", 1);
        EXPECT_FALSE(s->flush());
        EXPECT_EQ(s->unsaved(), 2u);
        EXPECT_EQ(s->getInt("coins"), 200);
        // A write that fails for now leaves the store persistent, as it goes on retrying. Losing
        // the lock file is different: that ends saving for the session.
        EXPECT_TRUE(s->persistent());
        const std::string notice = s->notice();
        EXPECT_TRUE(notice.starts_with("Progress could not be saved: ")) << notice;
        EXPECT_TRUE(notice.ends_with("; retrying")) << notice;
        std::string log = engine::takeLogLines();
        // Two writes and a flush fail here, yet the log tells of it once.
        EXPECT_EQ(countOf(log, "progress could not be saved to " + path_), 1) << log;

        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
        s->setInt("level", 2);
        EXPECT_TRUE(s->flush());
        EXPECT_EQ(s->unsaved(), 0u);
        EXPECT_EQ(s->notice(), "Progress saved");
        log = engine::takeLogLines();
        EXPECT_NE(log.find("progress saved to " + path_ + " after "), std::string::npos) << log;
    });
    auto s = Store::open(path_);
    // 200 was set while writes were failing, so reading it here rather than 100 shows that the
    // retry carried it to the file.
    EXPECT_EQ(s->getInt("coins"), 200);
    EXPECT_EQ(s->getInt("level"), 2);
}

TEST_F(StoreFaultTest, WriteDuringALockHeldThreeSecondsLands) {
    writeSave();
    auto s = Store::open(path_);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::fflush(stdout);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another program holding the write lock for 3 s.
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first
        // write. The byte goes through the pipe after this, so the parent's write is sure to meet
        // a held lock.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(2);
        if (write(ready[1], "x", 1) != 1) _exit(2);
        sleep(3);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // _exit skips destructors, so the child does not close the store it inherited from the
        // parent through fork.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    engine::clearLogLines();
    s->setInt("coins", 5000);
    EXPECT_EQ(s->getInt("coins"), 5000);
    s.reset();  // the closing try waits for the lock
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(ready[0]);
    close(ready[1]);
    const std::string log = engine::takeLogLines();
    // Whether a try gives up before the lock is released depends on timing, so a failure line is
    // allowed but not required. If there is one, it must name the lock and be followed by the line
    // saying the progress was saved.
    if (log.find("could not be saved") != std::string::npos) {
        EXPECT_NE(log.find("(database is locked); retrying"), std::string::npos) << log;
        EXPECT_NE(log.find("progress saved to " + path_), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("lost"), std::string::npos) << log;
    EXPECT_EQ(Store::open(path_)->getInt("coins"), 5000);
}

TEST_F(StoreFaultTest, SecondCopyReadsTheSaveButWritesNothing) {
    // The pipes fix the order: the child reports on the first that 40 is saved, then waits on the
    // second until the other copy has come and gone.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    std::fflush(stdout);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        auto s = Store::open(path_);
        s->setInt("coins", 40);
        s->flush();
        char c = 'x';
        if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(2);
        // Written after the second copy set 9999 and closed, so the 140 read at the end also shows
        // that the first copy could still save.
        s->setInt("coins", 140);
        // _exit runs no destructor, so this flush is what puts 140 into the file.
        _exit(s->flush() ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        auto second = Store::open(path_);
        const std::string log = engine::takeLogLines();
        EXPECT_FALSE(second->persistent());
        EXPECT_EQ(second->getInt("coins"), 40);
        // fork returned the child's process id, which is the one the log must name as the holder.
        EXPECT_NE(log.find("store: " + path_ + " is in use by another running copy of the game (process " +
                           std::to_string(first) + ")"),
                  std::string::npos)
            << log;
        EXPECT_NE(second->notice().find("progress made here is not saved"), std::string::npos);
        second->setInt("coins", 9999);
        EXPECT_EQ(second->getInt("coins"), 9999);
    }
    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = 0;
    // The first copy holds the lock until it ends. Opening the save before that would give another
    // store that does not save.
    waitpid(first, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    engine::clearLogLines();
    auto s = Store::open(path_);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("coins"), 140) << "the first copy's progress, untouched by the second";
}

TEST_F(StoreFaultTest, LockOfACopyThatWasKilledNeverBlocks) {
    runKilledChild([&] {
        Store* s = Store::open(path_).release();
        s->setInt("coins", 3);
        s->flush();
    });
    // The lock file outlives the killed process, so its mere presence must not count as a lock
    // being held.
    ASSERT_TRUE(fs::exists(path_ + ".lock"));
    auto s = Store::open(path_);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("coins"), 3);
    EXPECT_EQ(engine::takeLogLines(), "-");
}

TEST_F(StoreFaultTest, LongPathsAreLoggedWhole) {
    // SQLite takes paths of up to 512 bytes.
    fs::path deep = dir_;
    // Two folder names of 200 characters each stay within the usual limit of 255 for one name.
    // With the temporary folder and the file name the path comes to 439 bytes, below SQLite's
    // limit.
    for (char c : std::string("ab")) deep /= std::string(200, c);
    fs::create_directories(deep);
    const std::string path = (deep / "progress.db").string();
    writeBytes(path, std::string(5000, 'x'));
    auto s = Store::open(path);
    const std::string log = engine::takeLogLines();
    const auto aside = setAsideFiles(deep, "progress.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.find("store: " + path + " is damaged ("), std::string::npos) << log;
    EXPECT_NE(log.find("set aside as " + aside[0].string() + ", starting with empty progress"),
              std::string::npos)
        << log;
}

TEST_F(StoreFaultTest, FilesOfOlderBuildsReadAndStayReadableByThem) {
    // These statements know nothing of a checksum column. They work on the newer file only if that
    // column may be left out, and the changed coins entry must not be judged by the checksum of
    // its old value.
    const char* oldUpsert =
        "INSERT INTO progress(key, value) VALUES('coins', 5000) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value; INSERT INTO progress(key, value) VALUES('level', 2) ON CONFLICT(key) DO UPDATE SET "
        "value = excluded.value";
    {
        Raw old(path_);
        old.exec("PRAGMA journal_mode=WAL");
        // The older table has no checksum column, so opening it with the store has to add one.
        old.exec("CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        old.exec("INSERT INTO progress(key, value) VALUES('coins', 4321)");
    }
    {
        auto s = Store::open(path_);
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("coins"), 4321);
    }
    // If the column were missing, the query would not compile and number would give -1, so 0 shows
    // both that it exists and that it is filled.
    EXPECT_EQ(Raw(path_).number("SELECT count(*) FROM progress WHERE checksum IS NULL"), 0)
        << "entries get their checksums once read";
    // An older build plays on the same file: its reads and writes work, and what it wrote is read.
    {
        Raw old(path_);
        EXPECT_EQ(old.number("SELECT value FROM progress WHERE key = 'coins'"), 4321);
        old.exec(oldUpsert);
    }
    auto s = Store::open(path_);
    EXPECT_EQ(s->getInt("coins"), 5000);
    EXPECT_EQ(s->getInt("level"), 2);
    // Entries written without checksums by an older build are taken as they are: 4321 became 5000
    // and level was added, with no damage logged and no file set aside.
    EXPECT_EQ(engine::takeLogLines(), "-");
    EXPECT_TRUE(setAsideFiles(dir_, "progress.db").empty());
}

}  // namespace
