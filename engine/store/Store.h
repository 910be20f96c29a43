// The game's progress: integer entries under string keys, kept in one SQLite file.
// Nothing here throws or stops the game, and every event below is logged under "store":
//   - the file is checked whole when it is opened (SQLite's integrity check and a checksum on every
//     entry); a damaged file is set aside, never deleted, and the entries that still read are carried
//     into a rebuilt file;
//   - writes go to a thread of their own, in order, so that no frame waits on the database (a
//     build without threads writes on the caller's); a write that cannot reach the disk (a full
//     disk, a lock held too long) is kept and tried again at every later write, every second, and
//     when the store closes, until it lands;
//   - one running game per save: a second copy reads the save but keeps what it does in memory;
//   - an unwritable file is read, and new values stay in memory for the session.
// Reads are served from memory: every entry is read and checked once, when the file is opened.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "store/IntStore.h"

namespace engine {

class Store : public IntStore {
  public:
    // Opens or creates the file (and its folder). Never throws, never returns null.
    static std::unique_ptr<Store> open(const std::string& path);
    static std::unique_ptr<Store> openInMemory();
    // $XDG_DATA_HOME/brawler/progress.db, else $HOME/.local/share/brawler/progress.db; creates the
    // brawler folder.
    static std::string defaultPath();

    // Tries once more, patiently, to write what is still waiting.
    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // 0 when absent.
    int32_t getInt(std::string_view key) const override;
    // Read at once by getInt; handed to the writer, which commits it (with every write before it)
    // in its own transaction; a write the file refused is kept and tried again (unsaved() says how
    // many wait).
    void setInt(std::string_view key, int32_t value) override;

    // Tries at once to write the values still waiting and waits (a bounded time) for the result;
    // true when none is left.
    bool flush();
    bool settle() override { return flush(); }
    // The writer is told to write what waits, take the closing backup and end; the time it may take
    // (a lock held elsewhere) is bounded, counted from here.
    void beginClose() override;
    double closeSecondsLeft() const override;
    // A copy of the save as it stands once the writes before have landed, kept as the newest of
    // three ("<save>.backup-1" newest to "-3"), each made whole before the renames that rotate
    // them. Also taken when the store closes. A damaged save is restored from the newest that reads.
    void keepBackup() override;

    using Entries = std::map<std::string, int32_t, std::less<>>;
    // Words for what a restored backup holds, for the player's notice ("300 points, 4 stages"): the
    // game knows what its entries mean. Unset, the notice counts the entries.
    static void setBackupSummary(std::function<std::string(const Entries&)> summary);
    // Values written but not (yet) on disk.
    std::size_t unsaved() const override;

    // The file being read; "" when nothing is read from a file (memory store, in-memory fallback).
    const std::string& path() const { return path_; }
    // False when writes are not meant to reach a file this session: memory store, fallback, an
    // unwritable file, a save that another running copy of the game holds. A write that failed
    // for a moment does not change it: that one is retried.
    bool persistent() const override {
        refreshNotice();
        return persistent_;
    }

    // The steps of putting a rebuilt file in place of a damaged one, in order; a test stops the
    // process at each to see that the next start finds the damaged file or the whole rebuilt one.
    enum class RebuildStep { Written, Whole, SetAside, InPlace };
    static void setRebuildHookForTests(std::function<void(RebuildStep)> hook);
    // Called on the thread that commits, just before each commit of a write.
    static void setCommitHookForTests(std::function<void()> hook);

  protected:
    // The writer's news (a failure, a landing, a lost lock) become the log and the notice here, on
    // the game's thread.
    void refreshNotice() const override;

  private:
    struct Database;  // the SQLite connection, its prepared statements and the save's lock
    struct Writer;    // the writing thread's queue and its news

    Store();
    bool writePending(int busyTimeoutMs);
    static void writerLoop(Writer& w, Database& db);
    void takeNews();
    void reportWriteFailure(std::string_view reason);
    void reportWritesLanded();
    void reportLockLost(std::string_view why);

    std::string path_;
    std::unique_ptr<Database> db_;
    // Every entry as read at open and written since: the truth of this session.
    std::map<std::string, int32_t, std::less<>> values_;
    // Entries written whose latest value is not on disk yet.
    std::map<std::string, int32_t, std::less<>> pending_;
    bool persistent_ = false;
    bool failing_ = false;  // the last write attempt failed; reported once until one lands
    int failedTries_ = 0;
    std::unique_ptr<Writer> writer_;  // null: writes on the caller's thread
};

}  // namespace engine
