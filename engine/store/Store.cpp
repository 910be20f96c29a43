// Map of this file:
//   [connection]  owning a SQLite handle, running one statement
//   [open]        classifying a file: healthy, damaged, or readable only
//   [aside]       moving a damaged file (and its WAL companions) out of the way
//   [store]       the factories, reads and writes
#include "store/Store.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Another copy of the game (or a backup tool) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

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

std::string errorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// ---- [open] ----

enum class Verdict { Healthy, Damaged, ReadOnly };

struct Attempt {
    Connection conn;  // for ReadOnly it may be empty: nothing could be read either
    Verdict verdict = Verdict::ReadOnly;
    std::string reason;
};

// Opens with the given flags and reads every page once; damage shows up here rather than in the
// middle of a fight.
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
    rc = run(raw, "PRAGMA quick_check(1)", &check);
    if (isDamage(rc) || (rc == SQLITE_OK && check != "ok")) {
        a.reason = rc == SQLITE_OK ? check : errorText(raw, rc);
        a.verdict = Verdict::Damaged;
        return a;
    }
    if (rc != SQLITE_OK) {
        a.reason = errorText(raw, rc);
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
        if (rc == SQLITE_OK) {
            rc = run(db, "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        }
        if (rc == SQLITE_OK) {
            if (mode != "wal") {
                logf(LogLevel::Warning, "store", "%s stays in journal mode %s (WAL refused)", path.c_str(),
                     mode.c_str());
            }
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            return a;
        }
        why = errorText(db, rc);
    }
    a.conn = Connection();
    Attempt reader = openForReading(path);
    if (reader.verdict != Verdict::Damaged) reader.reason = why;
    return reader;
}

// ---- [aside] ----

bool present(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames the file and its companions to <path>.damaged-<unix seconds>[-n]. Never deletes: the
// player may want the old file back. A companion left behind would be replayed into the fresh
// file, so any failure means no fresh file may be made at the path.
bool setAside(const std::string& path, std::string& aside, std::string& whyNot) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    aside = base;
    for (int n = 2; present(aside) || present(aside + "-wal") || present(aside + "-shm"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    for (const char* suffix : kCompanions) {
        if (ec) break;
        if (present(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    }
    if (ec) whyNot = ec.message();
    return !ec;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return ".";
}

int32_t toInt32(int64_t v) {
    // Someone editing the file by hand may leave a value out of range; clamp rather than wrap.
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const char* keyData(std::string_view key) {
    // A null pointer would bind SQL NULL, which never matches and never conflicts.
    return key.data() ? key.data() : "";
}

}  // namespace

// ---- [store] ----

struct Store::Database {
    Connection conn;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;  // null when the file is read only
    ~Database() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
    }
};

Store::Store() = default;
Store::~Store() = default;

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
    if (path.empty()) {
        logError("store", "no save file path given; progress is kept in memory only this session");
        return store;
    }
    if (fs::path folder = fs::path(path).parent_path(); !folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            logf(LogLevel::Error, "store",
                 "cannot create %s (%s); progress is kept in memory only this session", folder.c_str(),
                 ec.message().c_str());
            return store;
        }
    }

    Attempt a = attemptOpen(path);
    if (a.verdict == Verdict::Damaged) {
        const std::string reason = a.reason;
        a.conn = Connection();
        std::string aside, whyNot;
        if (!setAside(path, aside, whyNot)) {
            logf(LogLevel::Error, "store",
                 "%s is damaged (%s) and could not be set aside (%s); progress is kept in memory only this "
                 "session",
                 path.c_str(), reason.c_str(), whyNot.c_str());
            return store;
        }
        logf(LogLevel::Warning, "store", "%s is damaged (%s); set aside as %s, starting with empty progress",
             path.c_str(), reason.c_str(), aside.c_str());
        a = attemptOpen(path);
        if (a.verdict == Verdict::Damaged) {
            logf(LogLevel::Error, "store", "fresh %s is damaged too (%s); progress is kept in memory only",
                 path.c_str(), a.reason.c_str());
            return store;
        }
    }

    if (!a.conn.get()) {
        logf(LogLevel::Error, "store", "cannot open %s (%s); progress is kept in memory only this session",
             path.c_str(), a.reason.c_str());
        return store;
    }

    auto db = std::make_unique<Database>();
    db->conn = std::move(a.conn);
    sqlite3* raw = db->conn.get();
    const bool writable = a.verdict == Verdict::Healthy;
    // A read-only file made by an older build may lack the table: reads then simply find nothing.
    sqlite3_prepare_v3(raw, "SELECT value FROM progress WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                       &db->select, nullptr);
    if (writable) {
        int rc = sqlite3_prepare_v3(raw,
                                    "INSERT INTO progress(key, value) VALUES(?1, ?2) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    -1, SQLITE_PREPARE_PERSISTENT, &db->upsert, nullptr);
        if (rc != SQLITE_OK) a.reason = errorText(raw, rc);
    }
    store->path_ = path;
    store->db_ = std::move(db);
    store->persistent_ = store->db_->upsert != nullptr;
    if (!store->persistent_) {
        store->reportWriteFailure(a.reason);
    }
    return store;
}

void Store::reportWriteFailure(std::string_view reason) {
    persistent_ = false;
    if (writeFailureLogged_) return;
    writeFailureLogged_ = true;
    logf(LogLevel::Error, "store",
         "%s cannot be written (%.*s); saved progress is read, new progress is kept in memory only this "
         "session",
         path_.c_str(), static_cast<int>(reason.size()), reason.data());
}

int32_t Store::getInt(std::string_view key) const {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    if (!db_ || !db_->select) return 0;
    sqlite3_stmt* s = db_->select;
    sqlite3_bind_text(s, 1, keyData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && !readFailureLogged_) {
        readFailureLogged_ = true;
        logf(LogLevel::Error, "store", "reading %s failed (%s); absent entries read as 0", path_.c_str(),
             sqlite3_errmsg(db_->conn.get()));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return toInt32(value);
}

void Store::setInt(std::string_view key, int32_t value) {
    if (persistent_) {
        sqlite3_stmt* s = db_->upsert;
        sqlite3_bind_text(s, 1, keyData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, value);
        int rc = sqlite3_step(s);
        std::string reason = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_->conn.get());
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) return;
        reportWriteFailure(reason);
    }
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
        it->second = value;
    } else {
        unsaved_.emplace(std::string(key), value);
    }
}

}  // namespace engine
