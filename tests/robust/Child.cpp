#include "Child.h"

#include <fcntl.h>
// Dropping root's rights needs Linux's capabilities; the browser build (which never forks) has none.
#if __has_include(<linux/capability.h>)
#include <linux/capability.h>
#define BRAWLER_HAS_CAPABILITIES 1
#endif
#include <poll.h>
#include <signal.h>
#ifdef BRAWLER_HAS_CAPABILITIES
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace robust {
namespace {

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

Child::Child(const std::vector<std::string>& args, const std::string& input, bool unprivileged) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        std::perror("pipe");
        std::abort();
    }
    // The whole input is written before the child starts reading: keep it under a pipe's buffer.
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) std::abort();
    ::close(in[1]);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], out[0], out[1], err[0], err[1]}) ::close(fd);
#ifdef BRAWLER_HAS_CAPABILITIES
        if (unprivileged && geteuid() == 0) {
            // Root keeps its identity, so it still reaches the game in a private checkout, but
            // loses the rights that pass over permission bits, for itself and what it starts.
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_LINUX_IMMUTABLE}) {
                if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) _exit(126);
            }
        }
#else
        (void)unprivileged;
#endif
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
}

Child::~Child() {
    if (!exited_ && pid_ > 0) kill();
    closeFd(outFd_);
    closeFd(errFd_);
}

void Child::collect(int timeoutMs) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return;
    char buf[4096];
    for (int k = 0; k < 2; ++k) {
        if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t n = read(fds[k].fd, buf, sizeof buf);
        if (n > 0) {
            (k == 0 ? out_ : err_).append(buf, static_cast<std::size_t>(n));
        } else {
            closeFd(k == 0 ? outFd_ : errFd_);
        }
    }
}

void Child::reap(bool block) {
    if (exited_) return;
    int st = 0;
    if (waitpid(pid_, &st, block ? 0 : WNOHANG) != pid_) return;
    exited_ = true;
    if (WIFEXITED(st)) status_ = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) signal_ = WTERMSIG(st);
}

bool Child::waitFor(double seconds) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    while (outFd_ >= 0 || errFd_ >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) break;
        collect(static_cast<int>(std::min<long long>(left, 50)));
    }
    // Both pipes closed: the child is gone or about to be.
    while (!exited_ && clock::now() < deadline) {
        reap(false);
        if (!exited_) usleep(1000);
    }
    return exited_;
}

bool Child::waitForOut(const std::function<bool(const std::string&)>& enough, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!enough(out_) && outFd_ >= 0 && std::chrono::steady_clock::now() < deadline) collect(10);
    return enough(out_);
}

void Child::kill() {
    if (!exited_) ::kill(pid_, SIGKILL);
    reap(true);
    while (outFd_ >= 0 || errFd_ >= 0) collect(100);
}

}  // namespace robust
