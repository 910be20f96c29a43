#include "store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The holder's process id, padded so that a shorter one overwrites a longer one whole without
// truncating the file.
constexpr std::size_t kPidField = 24;

bool writePid(int fd, long long pid) {
    std::string text = pid > 0 ? std::to_string(pid) : std::string();
    text += '\n';
    text.resize(kPidField, ' ');
    return ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

SaveLock::~SaveLock() {
    if (fd_ < 0) return;
    // No process id stays behind to be named by a later message about another holder.
    writePid(fd_, 0);
    ::close(fd_);
}

SaveLock::State SaveLock::take(const std::string& savePath, std::string& holder, std::string& why) {
    name_ = savePath + ".lock";
    // O_NONBLOCK: a FIFO put in its place must not hang the start.
    fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return State::Unavailable;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        ::close(fd_);
        fd_ = -1;
        return State::Unavailable;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        // Immutable or append-only files open for writing only on some systems; a lock whose
        // holder cannot be written is still held, so this is only the other copy's message.
        writePid(fd_, static_cast<long long>(::getpid()));
        return State::Held;
    }
    const int error = errno;
    char text[kPidField + 1] = {};
    if (::pread(fd_, text, kPidField, 0) > 0) holder = std::string(text, std::strcspn(text, "\n "));
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) return State::HeldElsewhere;
    why = std::strerror(error);
    return State::Unavailable;
}

bool SaveLock::stillHeld(std::string& why) const {
    if (fd_ < 0) {
        why = "the lock is not held";
        return false;
    }
    struct stat mine {
    }, there{};
    if (::fstat(fd_, &mine) != 0 || ::lstat(name_.c_str(), &there) != 0) {
        why = name_ + " was removed";
        return false;
    }
    if (mine.st_dev != there.st_dev || mine.st_ino != there.st_ino) {
        why = name_ + " was replaced";
        return false;
    }
    return true;
}

}  // namespace engine
