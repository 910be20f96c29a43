#include "store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

SaveLock::~SaveLock() {
    if (fd_ < 0) return;
    // No process id stays behind to be named by a later message about another holder.
    [[maybe_unused]] const int cleared = ::ftruncate(fd_, 0);
    ::close(fd_);
}

SaveLock::State SaveLock::take(const std::string& savePath, std::string& holder) {
    const std::string name = savePath + ".lock";
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return State::Unavailable;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        // The holder's process id, for the other copy's message (which only loses the number when
        // it cannot be written).
        const std::string pid = std::to_string(static_cast<long long>(::getpid())) + "\n";
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
        }
        return State::Held;
    }
    const int error = errno;
    char text[32] = {};
    if (::pread(fd_, text, sizeof text - 1, 0) > 0) holder = std::string(text, std::strcspn(text, "\n"));
    ::close(fd_);
    fd_ = -1;
    return error == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
}

}  // namespace engine
