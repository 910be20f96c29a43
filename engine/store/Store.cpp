// Map of this file:
//   [connection]  owning a SQLite handle, running one statement
//   [entries]     the table, its checksums, reading every entry and checking it
//   [open]        classifying a file: healthy, damaged, or readable only
//   [aside]       moving a damaged file (and its WAL companions) out of the way
//   [store]       the factories, reads, writes and their retries
#include "store/Store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/Fnv1a.h"
#include "core/HomeFolder.h"
#include "core/Log.h"
#include "store/SaveLock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Another program (a backup tool, a file browser's preview) may hold the lock for a moment; a
// write waits this long before it counts as failed and is kept for the next try.
constexpr int kBusyTimeoutMs = 2000;
// The last try, when the store closes: nothing comes after it, so it waits longer.
constexpr int kClosingBusyTimeoutMs = 10000;

// ---- [connection] ----

class Connection {
  public:
    Connection() = default;
    explicit Connection(sqlite3* db) : db_(db) {}
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            sqlite3_close_v2(db_);
            db_ = std::exchange(other.db_, nullptr);
        }
        return *this;
    }
    sqlite3* get() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// Runs one statement to the end; the first column of its first row lands in firstValue.
int run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Failures that pass by themselves: a lock held elsewhere, a full disk, a read error, no memory.
// A file that cannot be opened at all (a folder in its place, no descriptors left) counts here too:
// nothing about it says damage.
bool isPassing(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_CANTOPEN:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

bool fileSizeLimited() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

std::string errorText(sqlite3* db, int rc) {
    // SQLite names a write refused by the file-size limit a disk I/O error; to the player it is a
    // full disk.
    // (Its own errno is gone by then, so the limit itself says it.)
    if ((rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_TRUNCATE) && fileSizeLimited())
        return "database or disk is full (the file size limit is reached)";
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// The file's own mode and its folder's both allow writing: a file that still cannot be written
// is then damaged, not protected.
bool modeAllowsWriting(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

// ---- [entries] ----

// Older builds made the table without the checksum column and still write it that way: the
// triggers mark what such a build wrote as unchecked (no checksum, and the file no longer
// "summed"), which this build reads as it always read them and checks from then on.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL, checksum INTEGER)",
    "CREATE TABLE IF NOT EXISTS progress_meta(name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    // Parenthesised: one statement split over lines, not two array entries missing a comma.
    ("CREATE TRIGGER IF NOT EXISTS progress_unchecked_update AFTER UPDATE OF value ON progress "
     "WHEN new.checksum IS old.checksum AND new.value IS NOT old.value BEGIN "
     "UPDATE progress SET checksum = NULL WHERE rowid = new.rowid; "
     "DELETE FROM progress_meta WHERE name = 'summed'; END"),
    ("CREATE TRIGGER IF NOT EXISTS progress_unchecked_insert AFTER INSERT ON progress "
     "WHEN new.checksum IS NULL BEGIN DELETE FROM progress_meta WHERE name = 'summed'; END"),
};

// A byte changed in the text of one of these still parses often enough, and then acts otherwise
// (or makes every write fail): each must read exactly as made, by this build or an older one.
std::string schemaProblem(sqlite3* db) {
    std::vector<std::string> known = {
        "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    };
    for (const char* sql : kSchema) {
        std::string text = sql;
        text.erase(text.find("IF NOT EXISTS "), 14);
        known.push_back(std::move(text));
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name, sql FROM sqlite_schema WHERE name IN ('progress', 'progress_meta', "
                           "'progress_unchecked_update', 'progress_unchecked_insert')",
                           -1, &s, nullptr) != SQLITE_OK)
        return {};
    std::string problem;
    while (problem.empty() && sqlite3_step(s) == SQLITE_ROW) {
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (!sql || std::find(known.begin(), known.end(), sql) == known.end())
            problem = std::string("the definition of ") +
                      reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) + " is damaged";
    }
    sqlite3_finalize(s);
    if (!problem.empty()) return problem;
    // Looked up by content: one flipped bit turns a text of the schema into a blob, which SQLite
    // still uses while every lookup by name misses it.
    std::string odd;
    run(db,
        "SELECT count(*) FROM sqlite_schema WHERE typeof(type) != 'text' OR typeof(name) != 'text' OR "
        "typeof(tbl_name) != 'text' OR (sql IS NOT NULL AND typeof(sql) != 'text')",
        &odd);
    if (!odd.empty() && odd != "0") return "the schema holds a name or a kind that is not text";
    return {};
}

// A hash of the key, a separator and the value: a byte changed inside a stored entry passes
// SQLite's own checks, not this one.
int64_t entryChecksum(std::string_view key, int64_t value) {
    Fnv1a64 hash;
    hash.add(key).add(0xff);
    for (int k = 0; k < 8; ++k) hash.add(static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * k)));
    return static_cast<int64_t>(hash.value());
}

int32_t toInt32(int64_t v) {
    // Someone editing an old file by hand may leave a value out of range; clamp rather than wrap.
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool hasTable(sqlite3* db, const char* name) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT 1 FROM sqlite_schema WHERE CAST(type AS TEXT) = 'table' AND CAST(name AS TEXT) = ?1",
            -1, &s, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
    bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

bool hasChecksumColumn(sqlite3* db) {
    std::string found;
    return run(db, "SELECT name FROM pragma_table_info('progress') WHERE name = 'checksum'", &found) ==
               SQLITE_OK &&
           found == "checksum";
}

using Entries = std::map<std::string, int32_t, std::less<>>;

struct Contents {
    Entries entries;
    int rows = 0;         // rows met, good or bad
    int bad = 0;          // rows that do not read as what was written
    std::string problem;  // the first bad row, in words
};

// Reads every row of the table in storage order, without its index (which may be the damaged
// part). Bad rows are counted and skipped; the scan stops at the first error SQLite reports.
int readEntries(sqlite3* db, Contents& c) {
    if (!hasTable(db, "progress")) return SQLITE_OK;
    const bool withChecksum = hasChecksumColumn(db);
    std::string flag;
    const bool summed =
        withChecksum && hasTable(db, "progress_meta") &&
        run(db, "SELECT value FROM progress_meta WHERE name = 'summed'", &flag) == SQLITE_OK && flag == "1";
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                withChecksum ? "SELECT rowid, key, value, checksum FROM progress NOT INDEXED"
                                             : "SELECT rowid, key, value, NULL FROM progress NOT INDEXED",
                                -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    auto bad = [&c](std::string what) {
        if (c.bad++ == 0) c.problem = std::move(what);
    };
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++c.rows;
        if (sqlite3_column_type(s, 1) != SQLITE_TEXT || sqlite3_column_type(s, 2) != SQLITE_INTEGER) {
            bad("an entry of the wrong type");
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
        const int64_t value = sqlite3_column_int64(s, 2);
        const int sumType = sqlite3_column_type(s, 3);
        if (sumType == SQLITE_NULL && summed) {
            bad("entry '" + key + "' lost its checksum");
            continue;
        }
        if (sumType != SQLITE_NULL &&
            (sumType != SQLITE_INTEGER || sqlite3_column_int64(s, 3) != entryChecksum(key, value))) {
            bad("entry '" + key + "' does not match its checksum");
            continue;
        }
        if (c.entries.count(key)) {
            // Only a damaged index lets a key in twice; the later row is the later write.
            bad("entry '" + key + "' is stored twice");
        }
        c.entries[key] = toInt32(value);
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void checksumFunction(sqlite3_context* context, int, sqlite3_value** args) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const std::string_view key(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(args[0])));
    sqlite3_result_int64(context, entryChecksum(key, sqlite3_value_int64(args[1])));
}

// The table as this build writes it, made or brought up to date inside one transaction; entries
// an older build wrote (read and found whole when the file was opened) get their checksums now.
int prepareSchema(sqlite3* db) {
    int rc = run(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    for (const char* sql : kSchema) {
        if (rc == SQLITE_OK) rc = run(db, sql);
    }
    if (rc == SQLITE_OK && !hasChecksumColumn(db)) {
        rc = run(db, "ALTER TABLE progress ADD COLUMN checksum INTEGER");
    }
    if (rc == SQLITE_OK) {
        // Through a function of this connection only: the file's own triggers name none, so
        // older builds still write it.
        rc = sqlite3_create_function(db, "brawler_checksum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     checksumFunction, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = run(db,
                 "UPDATE progress SET checksum = brawler_checksum(key, value) WHERE checksum IS NULL AND "
                 "typeof(key) = 'text' AND typeof(value) = 'integer'");
    }
    if (rc == SQLITE_OK)
        rc = run(db, "INSERT OR REPLACE INTO progress_meta(name, value) VALUES('summed', 1)");
    if (rc == SQLITE_OK) rc = run(db, "COMMIT");
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// ---- [bytes] ----
// What is judged before SQLite opens anything: SQLite takes a cut file for an empty database and
// silently drops a write-ahead log whose frames fail their checksums, with the newest progress in it.

bool present(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// This build and every older one make a save only by renaming a complete file into place, so a
// file shorter than SQLite's header, or without its magic, was cut or overwritten.
std::string headerProblem(const std::string& path) {
    if (!present(path)) return {};
    constexpr std::size_t kHeader = 100;
    std::string head;
    {
        std::ifstream in(path, std::ios::binary);
        head.resize(kHeader);
        in.read(head.data(), static_cast<std::streamsize>(kHeader));
        head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    if (head.size() < kHeader) return "it is cut short at " + std::to_string(head.size()) + " bytes";
    if (head.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return "its header is not a save's";
    return {};
}

// SQLite's running checksum of a log: pairs of 32-bit words, in the byte order the log's magic names.
void walChecksum(const std::string& bytes, std::size_t at, std::size_t n, bool bigEndian, uint32_t& s0,
                 uint32_t& s1) {
    auto word = [&](std::size_t i) {
        if (bigEndian) return bigEndian32(bytes, i);
        uint32_t v = 0;
        for (std::size_t k = 4; k-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[i + k]);
        return v;
    };
    for (std::size_t i = at; i + 8 <= at + n; i += 8) {
        s0 += word(i) + s1;
        s1 += word(i + 4) + s0;
    }
}

constexpr std::size_t kWalHeader = 32, kWalFrameHeader = 24;

// A log whose frames run whole to the end, or stop at one a crash left half-written, is SQLite's
// to replay. Frames of this log (its salts) after one that fails mean the log itself was damaged,
// and SQLite would read the file as it was before the damaged frame without a word.
std::string walProblem(const std::string& wal) {
    if (!present(wal) || sizeOf(wal) == 0) return {};
    const std::string bytes = readFile(wal);
    if (bytes.size() < kWalHeader) return {};
    const uint32_t magic = bigEndian32(bytes, 0);
    const uint32_t page = bigEndian32(bytes, 8);
    const bool pageOk = page >= 512 && page <= 65536 && (page & (page - 1)) == 0;
    const std::size_t frame = kWalFrameHeader + (pageOk ? page : 0);
    uint32_t s0 = 0, s1 = 0;
    const bool big = (magic & 1) != 0;
    walChecksum(bytes, 0, 24, big, s0, s1);
    const bool headerOk = (magic & 0xfffffffeu) == 0x377f0682u && pageOk && s0 == bigEndian32(bytes, 24) &&
                          s1 == bigEndian32(bytes, 28);
    if (!headerOk) {
        // A header is written whole before any frame: frames behind a bad one were the log's.
        if (bytes.size() >= kWalHeader + kWalFrameHeader + 512)
            return "the write-ahead log's header is damaged";
        return {};
    }
    const std::string salts = bytes.substr(16, 8);
    std::size_t at = kWalHeader;
    int index = 1;
    for (; at + frame <= bytes.size(); at += frame, ++index) {
        if (bytes.compare(at + 8, 8, salts) != 0) break;
        uint32_t f0 = s0, f1 = s1;
        walChecksum(bytes, at, 8, big, f0, f1);
        walChecksum(bytes, at + kWalFrameHeader, page, big, f0, f1);
        if (f0 != bigEndian32(bytes, at + 16) || f1 != bigEndian32(bytes, at + 20) ||
            bigEndian32(bytes, at) == 0)
            break;
        s0 = f0;
        s1 = f1;
    }
    const int failing = index;
    if (at + frame <= bytes.size()) {
        // A kill leaves a last frame short, never whole and wrong; and a frame of an older round of
        // the log differs from this round in both salts (the first counts up, the second is new).
        const bool first = bytes.compare(at + 8, 4, salts, 0, 4) == 0;
        const bool second = bytes.compare(at + 12, 4, salts, 4, 4) == 0;
        if (first || second) return "frame " + std::to_string(failing) + " of the write-ahead log is damaged";
        // Both salts differ. The salts are outside a frame's checksum, which runs on from this
        // round's header and frames: a frame whose checksum follows on from them was written in
        // this round and only its salts are damaged (an older round's frame follows on from its
        // own header, whose salts differ: a match by chance is one in 2^64).
        uint32_t f0 = s0, f1 = s1;
        walChecksum(bytes, at, 8, big, f0, f1);
        walChecksum(bytes, at + kWalFrameHeader, page, big, f0, f1);
        if (f0 == bigEndian32(bytes, at + 16) && f1 == bigEndian32(bytes, at + 20))
            return "frame " + std::to_string(failing) + " of the write-ahead log is damaged (its salts)";
        // Each reset of the log counts the checkpoint sequence and the first salt up by one, so an
        // older round's first salt is behind this one's by 1 to the sequence.
        const uint32_t behind = bigEndian32(bytes, 16) - bigEndian32(bytes, at + 8);
        if (behind == 0 || behind > bigEndian32(bytes, 12))
            return "frame " + std::to_string(failing) + " of the write-ahead log is damaged (its salts)";
    }
    for (at += frame, ++index; at + frame <= bytes.size(); at += frame, ++index) {
        if (bytes.compare(at + 8, 8, salts) == 0)
            return "frame " + std::to_string(failing) + " of the write-ahead log is damaged (frame " +
                   std::to_string(index) + " after it is whole)";
    }
    return {};
}

// ---- [open] ----

enum class Verdict { Healthy, Damaged, ReadOnly };

struct Attempt {
    Connection conn;  // for ReadOnly it may be empty: nothing could be read either
    Verdict verdict = Verdict::ReadOnly;
    std::string reason;
    Contents contents;
    bool partial = false;  // damaged in its bytes: what reads is an older or a cut state
};

// Opens with the given flags, runs SQLite's full integrity check (the index against the table
// too: a damaged index reads entries as absent) and reads every entry against its checksum, so
// that damage shows up here rather than in the middle of play.
Attempt openChecked(const std::string& name, int flags) {
    Attempt a;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    a.conn = Connection(raw);
    if (rc != SQLITE_OK) {
        a.reason = errorText(raw, rc);
        a.verdict = isDamage(rc) ? Verdict::Damaged : Verdict::ReadOnly;
        a.conn = Connection();
        return a;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // A damaged file has to be set aside exactly as found, so closing must not checkpoint the
    // WAL into it (nor delete the WAL afterwards).
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string check;
    rc = run(raw, "PRAGMA integrity_check(1)", &check);
    const bool checkFound = rc == SQLITE_OK && check != "ok";
    const std::string schema = rc == SQLITE_OK ? schemaProblem(raw) : std::string();
    if (rc == SQLITE_OK || isDamage(rc)) {
        // Even a damaged file gives what still reads: the rebuilt file starts from it.
        int readRc = readEntries(raw, a.contents);
        if (rc == SQLITE_OK && schema.empty()) rc = readRc;
    }
    if (isDamage(rc) || checkFound || a.contents.bad > 0 || !schema.empty()) {
        // The first finding in the order SQLite would meet it.
        if (checkFound) {
            a.reason = check;
        } else if (!schema.empty()) {
            a.reason = schema;
        } else if (isDamage(rc)) {
            a.reason = errorText(raw, rc);
        } else {
            a.reason = a.contents.problem;
        }
        a.verdict = Verdict::Damaged;
        return a;
    }
    if (rc != SQLITE_OK) {
        a.reason = errorText(raw, rc);
        // Not corrupt in SQLite's words, yet not readable by it (an unsupported format, a schema
        // it cannot use): damage when the file could be rebuilt in its place.
        if (!isPassing(rc) && (flags & SQLITE_OPEN_READWRITE) && modeAllowsWriting(name)) {
            a.verdict = Verdict::Damaged;
            return a;
        }
        a.conn = Connection();
        return a;
    }
    a.verdict = Verdict::Healthy;
    return a;
}

// SQLite URIs need '?', '#' and '%' (and anything unusual) escaped in the path part.
std::string fileUri(const std::string& path, const char* query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += query;
    return uri;
}

// The file cannot be written; read what it holds. A WAL-mode file in a read-only folder cannot
// even be read normally (no shared-memory file can be made), so the last try treats it as
// immutable and reads the main file alone.
Attempt openForReading(const std::string& path) {
    Attempt a = openChecked(path, SQLITE_OPEN_READONLY);
    if (a.verdict == Verdict::ReadOnly && !a.conn.get()) {
        Attempt frozen = openChecked(fileUri(path, "?immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (frozen.conn.get() || frozen.verdict == Verdict::Damaged) a = std::move(frozen);
    }
    if (a.verdict == Verdict::Healthy) a.verdict = Verdict::ReadOnly;
    return a;
}

// Healthy: conn is ready for writing (or, when the schema could not be made for a passing
// reason, ready to try again: reason says why). Damaged: set the file aside. ReadOnly: reads only.
Attempt attemptOpen(const std::string& path) {
    Attempt a = openChecked(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (a.verdict == Verdict::Damaged) return a;
    sqlite3* db = a.conn.get();
    std::string why = a.reason;
    if (db && sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is read-only";
    } else if (db) {
        std::string mode;
        int rc = run(db, "PRAGMA journal_mode=WAL", &mode);
        if (rc == SQLITE_OK) rc = run(db, "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK) rc = prepareSchema(db);
        if (rc == SQLITE_OK) {
            if (mode != "wal") {
                logf(LogLevel::Warning, "store", "%s stays in journal mode %s (WAL refused)", path.c_str(),
                     mode.c_str());
            }
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            return a;
        }
        why = errorText(db, rc);
        const int primary = rc & 0xff;
        if (modeAllowsWriting(path)) {
            // A header that makes the file read-only or of a format SQLite does not know, a
            // schema it cannot use: the file is damaged, not protected.
            if (!isPassing(rc)) {
                a.verdict = Verdict::Damaged;
                a.reason = "it cannot be written: " + why;
                return a;
            }
            if (primary != SQLITE_CANTOPEN) {
                // A full disk or a held lock passes: the schema is made again with the first write.
                a.reason = why;
                return a;
            }
        }
    }
    if (db && sqlite3_db_readonly(db, "main") == 1 && modeAllowsWriting(path)) {
        a.verdict = Verdict::Damaged;
        a.reason = "it opens read-only although its mode allows writing";
        return a;
    }
    a.conn = Connection();
    Attempt reader = openForReading(path);
    if (reader.verdict != Verdict::Damaged) reader.reason = why;
    return reader;
}

// ---- [aside] ----

std::string asideName(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    auto taken = [](const std::string& name) {
        if (present(name)) return true;
        for (const char* suffix : kCompanions)
            if (present(name + suffix)) return true;
        return false;
    };
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// Renames the file and its companions to <path>.damaged-<unix seconds>[-n]. Never deletes: the
// player may want the old file back. A companion left behind would be replayed into the fresh
// file, so any failure means no fresh file may be made at the path.
bool setAside(const std::string& path, std::string& aside, std::string& whyNot) {
    aside = asideName(path);
    std::error_code ec;
    if (present(path)) fs::rename(path, aside, ec);
    for (const char* suffix : kCompanions) {
        if (ec) break;
        if (present(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    }
    if (ec) whyNot = ec.message();
    return !ec;
}

bool syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

std::function<void(Store::RebuildStep)>& rebuildHook() {
    static std::function<void(Store::RebuildStep)> hook;
    return hook;
}

void reached(Store::RebuildStep step) {
    if (rebuildHook()) rebuildHook()(step);
}

// A rebuild is made at "<save>.rebuild-partial", renamed to "<save>.rebuild" once it is whole and
// on disk, and only then does the damaged file leave the path for the rebuilt one to take it. So a
// "<save>.rebuild" found at a start is whole, and whatever is at the path beside it is the damaged
// file it replaces; a partial one is this build's scratch and is removed. A brand-new save is made
// the same way at "<save>.new", so that a start after a kill in its making tells it from a repair.
std::string rebuildName(const std::string& path, bool fresh = false) {
    return path + (fresh ? ".new" : ".rebuild");
}

void removeScratch(const std::string& name) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(name + suffix, ec);
}

// A save file holding exactly these entries, at `name`, in the mode the game reads it in.
int makeStoreFile(const std::string& name, const Entries& entries, std::string& why) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection conn(raw);
    sqlite3_stmt* insert = nullptr;
    if (rc == SQLITE_OK) rc = run(raw, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = prepareSchema(raw);
    if (rc == SQLITE_OK) rc = run(raw, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(raw, "INSERT INTO progress(key, value, checksum) VALUES(?1, ?2, ?3)", -1,
                                &insert, nullptr);
    for (auto it = entries.begin(); rc == SQLITE_OK && it != entries.end(); ++it) {
        sqlite3_bind_text(insert, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, it->second);
        sqlite3_bind_int64(insert, 3, entryChecksum(it->first, it->second));
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(raw);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (rc == SQLITE_OK) rc = run(raw, "COMMIT");
    // Recorded in the header now, while nothing else has the file open.
    std::string mode;
    if (rc == SQLITE_OK) rc = run(raw, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) why = errorText(raw, rc);
    return rc;
}

// The entries in a file of their own, whole and synced, at "<save>.rebuild".
bool writeRebuild(const std::string& path, const Entries& entries, std::string& why, bool fresh = false) {
    const std::string partial = rebuildName(path, fresh) + "-partial";
    removeScratch(partial);
    int rc = makeStoreFile(partial, entries, why);
    if (rc == SQLITE_OK && !syncPath(partial, O_RDONLY)) {
        rc = SQLITE_IOERR;
        why = std::strerror(errno);
    }
    if (rc != SQLITE_OK) {
        removeScratch(partial);
        return false;
    }
    reached(Store::RebuildStep::Written);
    std::error_code ec;
    fs::rename(partial, rebuildName(path, fresh), ec);
    if (ec || !syncPath(folderOf(path), O_RDONLY | O_DIRECTORY)) {
        why = ec ? ec.message() : std::strerror(errno);
        removeScratch(partial);
        return false;
    }
    reached(Store::RebuildStep::Whole);
    return true;
}

// Puts a whole "<save>.rebuild" in place of whatever is at the path (set aside, never deleted).
// `aside` names where that went ("" when the path held nothing).
bool placeRebuild(const std::string& path, std::string& aside, std::string& why, bool fresh = false) {
    bool anything = present(path);
    for (const char* suffix : kCompanions) anything = anything || present(path + suffix);
    if (anything && !setAside(path, aside, why)) return false;
    reached(Store::RebuildStep::SetAside);
    std::error_code ec;
    fs::rename(rebuildName(path, fresh), path, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    syncPath(folderOf(path), O_RDONLY | O_DIRECTORY);
    reached(Store::RebuildStep::InPlace);
    return true;
}

// What a database and its log hold, read by SQLite from copies in a scratch folder: the files set
// aside stay exactly as they were, whatever SQLite does to a log it replays.
Entries readCopies(const std::string& dbBytes, const std::string& walBytes) {
    std::error_code ec;
    std::string scratch = (fs::temp_directory_path(ec) / "brawler-wal-XXXXXX").string();
    if (ec || !::mkdtemp(scratch.data())) return {};
    const std::string db = scratch + "/progress.db";
    bool written = true;
    for (const auto& [name, content] :
         {std::pair<std::string, const std::string*>{db, &dbBytes}, {db + "-wal", &walBytes}}) {
        if (content->empty()) continue;
        std::ofstream out(name, std::ios::binary);
        out.write(content->data(), static_cast<std::streamsize>(content->size()));
        written = written && static_cast<bool>(out.flush());
    }
    Entries found;
    if (written) {
        Attempt a = openChecked(db, SQLITE_OPEN_READWRITE);
        found = std::move(a.contents.entries);
    }
    fs::remove_all(scratch, ec);
    return found;
}

constexpr int kBackups = 3;

std::string backupName(const std::string& path, int k) {
    return path + ".backup-" + std::to_string(k);
}

std::function<std::string(const Store::Entries&)>& backupSummary() {
    static std::function<std::string(const Store::Entries&)> summary;
    return summary;
}

// The newest kept copy that reads whole (read from a scratch copy: the backups stay as they are),
// and when it was taken, in the player's local time.
bool readNewestBackup(const std::string& path, Entries& entries, std::string& when) {
    for (int k = 1; k <= kBackups; ++k) {
        const std::string name = backupName(path, k);
        if (!present(name) || !headerProblem(name).empty()) continue;
        std::error_code ec;
        std::string scratch = (fs::temp_directory_path(ec) / "brawler-backup-XXXXXX").string();
        if (ec || !::mkdtemp(scratch.data())) return false;
        fs::copy_file(name, scratch + "/progress.db", ec);
        Attempt a;
        if (!ec) a = openChecked(scratch + "/progress.db", SQLITE_OPEN_READWRITE);
        const bool good = !ec && a.verdict == Verdict::Healthy;
        if (good) entries = std::move(a.contents.entries);
        a.conn = Connection();
        fs::remove_all(scratch, ec);
        if (!good) continue;
        struct stat st {};
        char text[32] = "an unknown time";
        if (::stat(name.c_str(), &st) == 0) {
            std::tm local{};
            if (::localtime_r(&st.st_mtime, &local))
                std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
        }
        when = text;
        return true;
    }
    return false;
}

// What a WAL found without its database still holds: read beside a database made of the WAL's own
// newest copy of the first page.
Entries readOrphanWal(const std::string& wal) {
    const std::string bytes = readFile(wal);
    if (bytes.size() < kWalHeader || (bigEndian32(bytes, 0) & 0xfffffffeu) != 0x377f0682u) return {};
    const uint32_t page = bigEndian32(bytes, 8);
    if (page < 512 || page > 65536 || (page & (page - 1)) != 0) return {};
    std::string first;
    for (std::size_t at = kWalHeader; at + kWalFrameHeader + page <= bytes.size();
         at += kWalFrameHeader + page) {
        if (bigEndian32(bytes, at) == 1) first = bytes.substr(at + kWalFrameHeader, page);
    }
    if (first.empty()) {
        // The log only changed pages the file already had: under them lies what an empty save
        // looks like, as this build makes one.
        std::error_code ec;
        std::string scratch = (fs::temp_directory_path(ec) / "brawler-empty-XXXXXX").string(), why;
        if (ec || !::mkdtemp(scratch.data())) return {};
        if (makeStoreFile(scratch + "/empty.db", {}, why) == SQLITE_OK)
            first = readFile(scratch + "/empty.db");
        fs::remove_all(scratch, ec);
        if (first.empty()) return {};
    }
    return readCopies(first, bytes);
}

// SQLite deletes a WAL whose database is missing or empty, and with it whatever progress it held.
// Such companions go aside first (an empty database file with them), the player is told, and the
// entries the WAL still holds land in `recovered` (`moved` tells whether there was anything to move).
// False when they could not be moved: then no file may be made at the path this session.
bool setAsideOrphans(const std::string& path, Entries& recovered, bool& moved) {
    moved = false;
    if (present(path) && sizeOf(path) > 0) return true;
    // Beside an empty database only a WAL with frames is at risk: a rollback journal there is what
    // a first write that was cut short leaves, and SQLite rolls it back itself.
    const bool empty = present(path);
    std::string found;
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (!present(companion) || (empty && (std::string_view(suffix) != "-wal" || sizeOf(companion) == 0)))
            continue;
        found += std::string(found.empty() ? "" : ", ") + companion;
    }
    if (found.empty()) return true;
    moved = true;
    std::string aside, whyNot;
    if (!setAside(path, aside, whyNot)) {
        logf(LogLevel::Error, "store",
             "%s has no database beside it and could not be set aside (%s); progress is kept in memory only "
             "this session",
             found.c_str(), whyNot.c_str());
        return false;
    }
    if (present(aside + "-wal")) recovered = readOrphanWal(aside + "-wal");
    logf(LogLevel::Warning, "store",
         "%s had no database beside it (SQLite would delete it); set aside as %s, %zu entries read from it",
         found.c_str(), (aside + "-*").c_str(), recovered.size());
    return true;
}

// The one judgement of a save's health: its bytes first (a cut file, a damaged log: SQLite would
// read either as an older or empty save without a word), then SQLite's own checks, the schema and
// every entry's checksum.
Attempt judge(const std::string& path) {
    Attempt a;
    a.reason = headerProblem(path);
    if (a.reason.empty()) {
        a.reason = walProblem(path + "-wal");
        if (a.reason.empty()) return attemptOpen(path);
        a.contents.entries = readCopies(readFile(path), readFile(path + "-wal"));
    }
    a.partial = true;
    a.verdict = Verdict::Damaged;
    return a;
}

const char* keyData(std::string_view key) {
    // A null pointer would bind SQL NULL, which never matches and never conflicts.
    return key.data() ? key.data() : "";
}

}  // namespace

// ---- [store] ----

std::function<void()>& commitHook() {
    static std::function<void()> hook;
    return hook;
}

// What one try at writing a batch came to.
enum class Try { Landed, Failed, LockLost };

struct Store::Database {
    SaveLock lock;  // declared first: released after the connection has closed
    Connection conn;
    std::string path;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;  // null until the schema is in place
    sqlite3_stmt* commit = nullptr;
    bool writable = false;  // false: reads only, for the whole session
    ~Database() {
        sqlite3_finalize(begin);
        sqlite3_finalize(upsert);
        sqlite3_finalize(commit);
    }
    // The schema (again, after a passing failure at open) and the statements of a write.
    int prepareWriter() {
        if (upsert) return SQLITE_OK;
        sqlite3* db = conn.get();
        int rc = hasTable(db, "progress_meta") && hasChecksumColumn(db) ? SQLITE_OK : prepareSchema(db);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(
                db,
                "INSERT INTO progress(key, value, checksum) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value, checksum = excluded.checksum",
                -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(upsert);
            upsert = nullptr;
        }
        return rc;
    }
    static int stepOnce(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    // Every entry given, in one transaction: all of them land or none does.
    int write(const Entries& entries, std::string& reason) {
        sqlite3* db = conn.get();
        int rc = prepareWriter();
        if (rc == SQLITE_OK) rc = stepOnce(begin);
        for (auto it = entries.begin(); rc == SQLITE_OK && it != entries.end(); ++it) {
            const std::string_view key = it->first;
            sqlite3_bind_text(upsert, 1, keyData(key), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, it->second);
            sqlite3_bind_int64(upsert, 3, entryChecksum(key, it->second));
            rc = stepOnce(upsert);
            sqlite3_clear_bindings(upsert);
        }
        if (rc == SQLITE_OK && commitHook()) commitHook()();
        if (rc == SQLITE_OK) rc = stepOnce(commit);
        if (rc != SQLITE_OK) {
            reason = errorText(db, rc);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return rc;
    }
    // VACUUM INTO a new name, synced, then the three kept copies move down one by one: at any
    // instant the copies there are whole (the new one is ignored until it has its name).
    bool takeBackup(std::string& why) {
        if (!lock.stillHeld(why)) return false;
        const std::string fresh = path + ".backup-new";
        std::error_code ec;
        fs::remove(fresh, ec);
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(conn.get(), "VACUUM INTO ?1", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(s, 1, fresh.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(conn.get());
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_OK || !syncPath(fresh, O_RDONLY)) {
            why = rc != SQLITE_OK ? errorText(conn.get(), rc) : std::strerror(errno);
            fs::remove(fresh, ec);
            return false;
        }
        for (int k = kBackups; k > 1; --k) {
            if (present(backupName(path, k - 1)))
                fs::rename(backupName(path, k - 1), backupName(path, k), ec);
        }
        fs::rename(fresh, backupName(path, 1), ec);
        syncPath(folderOf(path), O_RDONLY | O_DIRECTORY);
        if (ec) why = ec.message();
        return !ec;
    }
    // A batch written under the lock, which is checked first: another copy may hold a fresh one.
    Try tryWrite(const Entries& batch, int busyTimeoutMs, std::string& reason) {
        if (!lock.stillHeld(reason)) return Try::LockLost;
        sqlite3_busy_timeout(conn.get(), busyTimeoutMs);
        const int rc = write(batch, reason);
        sqlite3_busy_timeout(conn.get(), kBusyTimeoutMs);
        return rc == SQLITE_OK ? Try::Landed : Try::Failed;
    }
};

struct Store::Writer {
    struct News {
        Try result;
        std::string reason;
    };
    std::mutex m;
    std::condition_variable wake;  // to the writer: a write, a flush, quit
    std::condition_variable idle;  // from the writer: a try ended
    Entries queued;                // the newest value of each entry not yet handed to SQLite
    Entries writing;               // the batch SQLite is writing now
    bool busy = false;
    bool retryNow = false;
    bool stop = false;
    bool done = false;
    bool lockLost = false;
    bool backupWanted = false;
    std::vector<News> news;
    std::atomic<bool> hasNews{false};
    std::thread thread;
    // When quit began; the writer is given up at closeBy.
    std::chrono::steady_clock::time_point closeBy{};

    std::size_t waiting() const {
        std::size_t n = queued.size();
        for (const auto& [key, value] : writing) n += queued.count(key) ? 0 : 1;
        return n;
    }
};

// The writing thread: every batch in order, a failed one kept under the newer values given since
// and tried again at the next write, a flush, quit, or a second later. Only what the two objects
// hold is touched, so a writer left behind at quit never reaches a store that is gone.
void Store::writerLoop(Writer& w, Database& db) {
    std::unique_lock lk(w.m);
    bool lastFailed = false;
    for (;;) {
        if (w.backupWanted && (w.queued.empty() || w.lockLost)) {
            w.backupWanted = false;
            w.busy = true;
            lk.unlock();
            std::string why;
            if (!db.takeBackup(why))
                logf(LogLevel::Warning, "store", "no backup of %s taken (%s)", db.path.c_str(), why.c_str());
            lk.lock();
            w.busy = false;
            w.idle.notify_all();
            continue;
        }
        if (w.queued.empty() || w.lockLost) {
            if (w.stop) break;
            w.wake.wait(lk);
            continue;
        }
        if (lastFailed && !w.stop && !w.retryNow) {
            w.wake.wait_for(lk, std::chrono::seconds(1));
            lastFailed = false;
            continue;
        }
        w.retryNow = false;
        w.writing.swap(w.queued);
        w.busy = true;
        const bool closing = w.stop;
        lk.unlock();
        std::string reason;
        const Try result = db.tryWrite(w.writing, closing ? kClosingBusyTimeoutMs : kBusyTimeoutMs, reason);
        lk.lock();
        w.busy = false;
        if (result != Try::Landed) {
            for (auto& [key, value] : w.writing) w.queued.try_emplace(key, value);
            lastFailed = true;
        }
        w.lockLost = w.lockLost || result == Try::LockLost;
        w.writing.clear();
        w.news.push_back({result, std::move(reason)});
        w.hasNews = true;
        w.idle.notify_all();
        if (closing && result != Try::Landed) break;
    }
    w.done = true;
    w.idle.notify_all();
}

Store::Store() = default;

// The longest a quit waits for the last writes: the closing busy timeout, and the backup after it.
constexpr auto kCloseBound = std::chrono::milliseconds(kClosingBusyTimeoutMs + 2000);

void Store::beginClose() {
    if (!writer_) return;
    Writer& w = *writer_;
    std::lock_guard lk(w.m);
    if (w.stop) return;
    w.stop = true;
    w.backupWanted = !w.lockLost;
    w.closeBy = std::chrono::steady_clock::now() + kCloseBound;
    w.wake.notify_all();
}

double Store::closeSecondsLeft() const {
    if (!writer_) return 0.0;
    std::lock_guard lk(writer_->m);
    if (writer_->done || !writer_->stop) return 0.0;
    const auto left = writer_->closeBy - std::chrono::steady_clock::now();
    return std::max(0.0, std::chrono::duration<double>(left).count());
}

Store::~Store() {
    if (writer_) {
        beginClose();
        Writer& w = *writer_;
        std::unique_lock lk(w.m);
        // Said only when the last writes keep the quit waiting (a lock held elsewhere, a slow disk).
        bool finished = w.idle.wait_for(lk, std::chrono::milliseconds(200), [&w] { return w.done; });
        if (!finished) {
            const auto left = w.closeBy - std::chrono::steady_clock::now();
            logf(LogLevel::Warning, "store", "quitting: waiting up to %.1f s for %zu entries to reach %s",
                 std::max(0.0, std::chrono::duration<double>(left).count()), w.waiting(), path_.c_str());
            finished = w.idle.wait_until(lk, w.closeBy, [&w] { return w.done; });
        }
        std::size_t left = w.waiting();
        lk.unlock();
        if (!finished) {
            // A disk that never answers: the writer and its connection are left to it, and the
            // process ends without them.
            w.thread.detach();
            [[maybe_unused]] Writer* leftWriter = writer_.release();
            [[maybe_unused]] Database* leftDb = db_.release();
        } else {
            w.thread.join();
            takeNews();
            // Written after the writer had ended (the game went on between its quit and its end):
            // one try here, unless the writer's last one failed.
            if (left > 0 && persistent_ && !failing_ && !w.lockLost) {
                pending_.swap(w.queued);
                writePending(kBusyTimeoutMs);
                left = pending_.size();
            }
        }
        if (left > 0 && persistent_)
            logf(LogLevel::Error, "store", "%zu entries written this session never reached %s and are lost",
                 left, path_.c_str());
        return;
    }
    if (!db_ || !db_->writable) return;
    if (writePending(kClosingBusyTimeoutMs)) {
        std::string why;
        db_->takeBackup(why);
        return;
    }
    logf(LogLevel::Error, "store", "%zu entries written this session never reached %s and are lost",
         pending_.size(), path_.c_str());
}

void Store::keepBackup() {
    takeNews();
    if (!persistent_) return;
    if (!writer_) {
        std::string why;
        if (writePending(kBusyTimeoutMs) && !db_->takeBackup(why))
            logf(LogLevel::Warning, "store", "no backup of %s taken (%s)", path_.c_str(), why.c_str());
        return;
    }
    std::lock_guard lk(writer_->m);
    writer_->backupWanted = true;
    writer_->wake.notify_all();
}

void Store::setBackupSummary(std::function<std::string(const Entries&)> summary) {
    backupSummary() = std::move(summary);
}

void Store::setCommitHookForTests(std::function<void()> hook) {
    commitHook() = std::move(hook);
}

void Store::setRebuildHookForTests(std::function<void(RebuildStep)> hook) {
    rebuildHook() = std::move(hook);
}

std::unique_ptr<Store> Store::openInMemory() {
    return std::unique_ptr<Store>(new Store());
}

std::string Store::defaultPath() {
    fs::path base;
    // The XDG rules say a relative value is to be ignored; it would scatter saves by working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        base = fs::path(homeFolder()) / ".local" / "share";
    }
    fs::path folder = base / "brawler";
    std::error_code ec;
    // A failure here is reported by open(), which tries again.
    fs::create_directories(folder, ec);
    return (folder / "progress.db").string();
}

std::unique_ptr<Store> Store::open(const std::string& path) {
    auto store = openInMemory();
    auto inMemoryOnly = [&store](const std::string& why) {
        logf(LogLevel::Error, "store", "%s; progress is kept in memory only this session", why.c_str());
        store->setNotice("Progress cannot be saved: " + why);
        return std::move(store);
    };
    if (path.empty()) return inMemoryOnly("no save file path given");
    if (fs::path folder = fs::path(path).parent_path(); !folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return inMemoryOnly("cannot create " + folder.string() + " (" + ec.message() + ")");
    }
    if (std::error_code ec; fs::is_directory(fs::symlink_status(path, ec)))
        return inMemoryOnly("a folder stands where the save file should be (" + path + ")");

    auto db = std::make_unique<Database>();
    std::string holder, lockProblem;
    const SaveLock::State lock = db->lock.take(path, holder, lockProblem);
    if (lock != SaveLock::State::Held) {
        // Read what is saved, change nothing on disk, not even a damaged file: this copy may be
        // the second one.
        Attempt a = openForReading(path);
        store->values_ = std::move(a.contents.entries);
        store->path_ = path;
        if (lock == SaveLock::State::HeldElsewhere) {
            logf(LogLevel::Warning, "store",
                 "%s is in use by another running copy of the game%s; this one reads it but saves nothing",
                 path.c_str(), holder.empty() ? "" : (" (process " + holder + ")").c_str());
            store->setNotice("Another copy of the game is using this save: progress made here is not saved");
        } else if (a.verdict == Verdict::Damaged) {
            logf(
                LogLevel::Error, "store",
                "%s is damaged (%s) and cannot be set aside without its lock (%s.lock: %s); what still reads "
                "is kept in memory only this session",
                path.c_str(), a.reason.c_str(), path.c_str(), lockProblem.c_str());
            store->setNotice("The save file is damaged: progress is not saved this session");
        } else if (!modeAllowsWriting(path) && present(path)) {
            const char* why =
                ::access(path.c_str(), W_OK) != 0 ? "the file is read-only" : "its folder is read-only";
            logf(
                LogLevel::Error, "store",
                "%s cannot be written (%s); saved progress is read, new progress is kept in memory only this "
                "session",
                path.c_str(), why);
            store->setNotice(std::string("Progress cannot be saved: ") + why);
        } else {
            logf(LogLevel::Error, "store",
                 "the lock %s.lock cannot be used (%s); this copy reads %s but saves nothing", path.c_str(),
                 lockProblem.c_str(), path.c_str());
            store->setNotice("Progress cannot be saved: the save's lock file cannot be used (" + lockProblem +
                             ")");
        }
        return store;
    }

    // A rebuild that a crash cut short: finish it (the damaged file at the path goes aside).
    if (present(rebuildName(path))) {
        std::string aside, why;
        if (!placeRebuild(path, aside, why))
            return inMemoryOnly("a rebuilt save could not be put in place of " + path + " (" + why + ")");
        logf(LogLevel::Warning, "store", "%s is damaged; a rebuild cut short was finished%s%s", path.c_str(),
             aside.empty() ? "" : ", the damaged file set aside as ", aside.c_str());
        store->setNotice("The save file was damaged and set aside: what still read was kept");
    }
    removeScratch(rebuildName(path) + "-partial");
    // A new save whose making a kill cut short: nothing was damaged, so it is only put in place.
    if (present(rebuildName(path, true))) {
        std::string aside, why;
        if (present(path) || !placeRebuild(path, aside, why, true)) removeScratch(rebuildName(path, true));
    }
    removeScratch(rebuildName(path, true) + "-partial");

    Entries recovered;
    bool orphans = false;
    if (!setAsideOrphans(path, recovered, orphans)) return store;
    if (orphans)
        store->setNotice(std::string("A save file was found incomplete and set aside: ") +
                         (recovered.empty() ? "progress starts over" : "what still read was kept"));

    // A save is only ever made whole at another name and renamed into place, so that a cut or
    // empty file at the path always means damage.
    Attempt a;
    if (!present(path)) {
        std::string aside, why;
        // Entries recovered from a log left alone make this a repair, told as one if cut short.
        const bool fresh = recovered.empty() && !orphans;
        if (!writeRebuild(path, recovered, why, fresh) || !placeRebuild(path, aside, why, fresh))
            logf(LogLevel::Error, "store", "cannot make %s (%s)", path.c_str(), why.c_str());
        a = attemptOpen(path);
    } else {
        a = judge(path);
    }
    if (a.verdict == Verdict::Damaged) {
        const std::string reason = a.reason;
        recovered = std::move(a.contents.entries);
        a.conn = Connection();
        Entries backup;
        std::string when;
        const bool restored = readNewestBackup(path, backup, when);
        if (restored) {
            // What still reads passed its checksum and is newer than any copy, unless the file was
            // cut or its log damaged: then what reads is an older state, and the copy comes first.
            Entries merged = a.partial ? backup : recovered;
            for (const auto& [key, value] : a.partial ? recovered : backup) merged.try_emplace(key, value);
            recovered = std::move(merged);
        }
        std::string aside, whyNot;
        if (!writeRebuild(path, recovered, whyNot) || !placeRebuild(path, aside, whyNot)) {
            logf(LogLevel::Error, "store",
                 "%s is damaged (%s) and could not be set aside (%s); progress is kept in memory only this "
                 "session",
                 path.c_str(), reason.c_str(), whyNot.c_str());
            store->values_ = recovered;
            store->setNotice("The save file is damaged: progress is not saved this session");
            return store;
        }
        if (restored) {
            const std::string what =
                backupSummary() ? backupSummary()(recovered) : std::to_string(recovered.size()) + " entries";
            logf(LogLevel::Warning, "store",
                 "%s is damaged (%s); set aside as %s, restored from the backup of %s: %s", path.c_str(),
                 reason.c_str(), aside.c_str(), when.c_str(), what.c_str());
            store->setNotice("Progress restored from a backup of " + when + ": " + what);
        } else if (recovered.empty()) {
            logf(LogLevel::Warning, "store",
                 "%s is damaged (%s); set aside as %s, starting with empty progress", path.c_str(),
                 reason.c_str(), aside.c_str());
            store->setNotice("The save file was damaged and set aside: progress starts over");
        } else {
            logf(LogLevel::Warning, "store",
                 "%s is damaged (%s); set aside as %s, rebuilt from the %zu entries that still read",
                 path.c_str(), reason.c_str(), aside.c_str(), recovered.size());
            store->setNotice("The save file was damaged and set aside: what still read was kept");
        }
        a = attemptOpen(path);
        if (a.verdict == Verdict::Damaged) {
            logf(LogLevel::Error, "store", "fresh %s is damaged too (%s); progress is kept in memory only",
                 path.c_str(), a.reason.c_str());
            store->values_ = recovered;
            return store;
        }
    }
    store->values_ = recovered;

    if (!a.conn.get()) {
        logf(LogLevel::Error, "store", "cannot open %s (%s); progress is kept in memory only this session",
             path.c_str(), a.reason.c_str());
        store->setNotice("Progress cannot be saved: " + a.reason);
        return store;
    }
    for (auto& [key, value] : a.contents.entries) store->values_[key] = value;
    db->conn = std::move(a.conn);
    db->path = path;
    db->writable = a.verdict == Verdict::Healthy;
    store->path_ = path;
    store->db_ = std::move(db);
    store->persistent_ = store->db_->writable;
    if (!store->persistent_) {
        logf(LogLevel::Error, "store",
             "%s cannot be written (%s); saved progress is read, new progress is kept in memory only this "
             "session",
             path.c_str(), a.reason.c_str());
        store->setNotice("Progress cannot be saved: " + a.reason);
        return store;
    }
#ifndef __EMSCRIPTEN__
    // A page's build has no threads: there the writes stay on the caller's thread.
    try {
        store->writer_ = std::make_unique<Writer>();
        store->writer_->thread =
            std::thread(&Store::writerLoop, std::ref(*store->writer_), std::ref(*store->db_));
    } catch (const std::system_error& e) {
        store->writer_.reset();
        logf(LogLevel::Warning, "store", "no thread for writing (%s); writes wait for the disk", e.what());
    }
#endif
    return store;
}

void Store::reportWriteFailure(std::string_view reason) {
    ++failedTries_;
    if (failing_) return;
    failing_ = true;
    logf(LogLevel::Error, "store",
         "progress could not be saved to %s (%.*s); retrying at every write, every second and at quit",
         path_.c_str(), static_cast<int>(reason.size()), reason.data());
    setNotice("Progress could not be saved: " + std::string(reason) + "; retrying");
}

void Store::reportWritesLanded() {
    if (!failing_) return;
    failing_ = false;
    logf(LogLevel::Warning, "store", "progress saved to %s after %d failed tries", path_.c_str(),
         failedTries_);
    failedTries_ = 0;
    setNotice("Progress saved");
}

void Store::reportLockLost(std::string_view why) {
    if (!persistent_) return;
    // Another copy may hold a fresh lock by now: writing on would undo what it writes.
    persistent_ = false;
    logf(LogLevel::Error, "store", "the lock of %s is lost (%.*s); this copy saves nothing more",
         path_.c_str(), static_cast<int>(why.size()), why.data());
    setNotice("Progress is no longer saved: the save's lock file was removed or replaced");
}

void Store::takeNews() {
    if (!writer_ || !writer_->hasNews) return;
    std::vector<Writer::News> news;
    {
        std::lock_guard lk(writer_->m);
        news.swap(writer_->news);
        writer_->hasNews = false;
    }
    for (const Writer::News& n : news) {
        if (n.result == Try::Landed) reportWritesLanded();
        if (n.result == Try::Failed) reportWriteFailure(n.reason);
        if (n.result == Try::LockLost) reportLockLost(n.reason);
    }
}

void Store::refreshNotice() const {
    // Only the news of this store's own writer changes here; the store itself is never const.
    const_cast<Store*>(this)->takeNews();
}

std::size_t Store::unsaved() const {
    if (!writer_) return pending_.size();
    refreshNotice();
    std::lock_guard lk(writer_->m);
    return writer_->waiting();
}

bool Store::writePending(int busyTimeoutMs) {
    if (pending_.empty()) return true;
    if (!db_ || !db_->writable) return false;
    std::string reason;
    const Try result = db_->tryWrite(pending_, busyTimeoutMs, reason);
    if (result == Try::LockLost) {
        db_->writable = false;
        reportLockLost(reason);
        return false;
    }
    if (result == Try::Failed) {
        reportWriteFailure(reason);
        return false;
    }
    pending_.clear();
    reportWritesLanded();
    return true;
}

bool Store::flush() {
    if (!writer_) return writePending(kBusyTimeoutMs);
    Writer& w = *writer_;
    {
        std::unique_lock lk(w.m);
        w.retryNow = true;
        w.wake.notify_all();
        // Until the writer has tried what it holds once more: all of it landed, or the try failed.
        w.idle.wait_for(lk, std::chrono::milliseconds(kBusyTimeoutMs + 1000), [&w] {
            return w.lockLost || (!w.busy && !w.backupWanted && (w.queued.empty() || !w.retryNow));
        });
    }
    return unsaved() == 0;
}

int32_t Store::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Store::setInt(std::string_view key, int32_t value) {
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    takeNews();
    if (!persistent_) return;
    Entries& waiting = writer_ ? writer_->queued : pending_;
    std::unique_lock<std::mutex> lk;
    if (writer_) lk = std::unique_lock(writer_->m);
    if (auto it = waiting.find(key); it != waiting.end()) {
        it->second = value;
    } else {
        waiting.emplace(std::string(key), value);
    }
    if (writer_) {
        writer_->wake.notify_all();
        return;
    }
    writePending(kBusyTimeoutMs);
}

}  // namespace engine
