// One running game per save: each copy adds to a value from what it read some time earlier (a
// total read when a round of play began), so two copies on one save would undo each other's
// writes. The lock is an flock on "<save>.lock", which the kernel drops with the process that held
// it, so a copy that crashed or was killed never blocks the next start.
//
// A lock that cannot be taken or kept, for any reason, means this copy must not write: a copy
// that wrote beside a lock it does not hold could be the second writer.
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
    // running process does (`holder` gets its process id when it left one). Unavailable: the lock
    // file cannot be used (a read-only folder, a folder or a dangling link in its place, an
    // immutable file); `why` says what stood in the way. The file is opened without following
    // links and never truncated, so a link there cannot empty the file it points at.
    State take(const std::string& savePath, std::string& holder, std::string& why);
    // Still held: the lock file at the path is the one this process locked (not deleted or
    // replaced, which would let another copy take a fresh one). `why` says what changed.
    bool stillHeld(std::string& why) const;

  private:
    int fd_ = -1;
    std::string name_;
};

}  // namespace engine
