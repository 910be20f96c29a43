// The game's progress: integer entries under string keys, kept in one SQLite file.
// A write is on disk when setInt returns. Nothing here throws or stops the game: a damaged file is
// set aside and replaced by an empty one, an unwritable one keeps new values in memory for the
// session, and every such event is logged under "store".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Store {
  public:
    // Opens or creates the file (and its folder). Never throws, never returns null.
    static std::unique_ptr<Store> open(const std::string& path);
    static std::unique_ptr<Store> openInMemory();
    // $XDG_DATA_HOME/brawler/progress.db, else $HOME/.local/share/brawler/progress.db; creates the
    // brawler folder.
    static std::string defaultPath();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // 0 when absent.
    int32_t getInt(std::string_view key) const;
    // Its own committed transaction: durable when it returns (or kept in memory when the file
    // cannot be written).
    void setInt(std::string_view key, int32_t value);

    // The file being read; "" when nothing is read from a file (memory store, in-memory fallback).
    const std::string& path() const { return path_; }
    // False when writes do not reach a file: memory store, fallback, or an unwritable file.
    bool persistent() const { return persistent_; }

  private:
    struct Database;  // the SQLite connection and its prepared statements, private to Store.cpp

    Store();
    void reportWriteFailure(std::string_view reason);

    std::string path_;
    std::unique_ptr<Database> db_;
    // Values written while the file could not take them; they shadow the file for the session.
    std::map<std::string, int32_t, std::less<>> unsaved_;
    bool persistent_ = false;
    bool writeFailureLogged_ = false;
    mutable bool readFailureLogged_ = false;
};

}  // namespace engine
