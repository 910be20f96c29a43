// The game run as a child process, the way a player's machine runs it: arguments without a shell,
// stdout and stderr collected, a time limit, and a kill at any moment.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace robust {

class Child {
  public:
    // Starts `args[0]` with the rest as its arguments; `input` is its whole standard input. When
    // `unprivileged` and this process is root, the child gives up the rights that let root pass
    // over permission bits (it stays root, so a checkout in a private folder still runs).
    Child(const std::vector<std::string>& args, const std::string& input, bool unprivileged = false);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Collects output until the child exits or `seconds` pass; true when it exited.
    bool waitFor(double seconds);
    // Collects output until `enough` holds for what it wrote to stdout (checked as each piece
    // arrives, so a kill can follow within moments), the child exits, or `seconds` pass.
    bool waitForOut(const std::function<bool(const std::string&)>& enough, double seconds);
    // SIGKILL, then collects what it had written.
    void kill();

    bool exited() const { return exited_; }
    int exitStatus() const { return status_; }  // -1 unless it exited normally
    int signal() const { return signal_; }      // the signal that ended it, 0 if none
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

  private:
    void collect(int timeoutMs);
    void reap(bool block);

    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    bool exited_ = false;
    int status_ = -1, signal_ = 0;
    std::string out_, err_;
};

}  // namespace robust
