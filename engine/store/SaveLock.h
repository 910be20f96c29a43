// One running game per save: each copy adds to a value from what it read some time earlier (a
// total read when a round of play began), so two copies on one save would undo each other's writes. The lock
// is an flock on
// "<save>.lock", which the kernel drops with the process that held it, so a copy that crashed or
// was killed never blocks the next start.
#pragma once

#include <string>

namespace engine {

class SaveLock {
  public:
    enum class State { Held, HeldElsewhere, Unavailable };

    SaveLock() = default;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    // Held: this process holds the save until the lock is destroyed. HeldElsewhere: another
    // running process does (`holder` gets its process id when it left one). Unavailable: no lock
    // file can be made (a read-only folder), where nothing can be written either and SQLite's own
    // locks still keep the file whole.
    State take(const std::string& savePath, std::string& holder);

  private:
    int fd_ = -1;
};

}  // namespace engine
