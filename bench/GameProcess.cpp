/*
 * Launches a program with its standard output on a pipe, clocks the newline that completes the
 * requested count, then the exit. The parent reads to the end of the pipe before it waits, so a
 * child with much to print is not left blocked on a full pipe. If the pipe or the spawn fails, the
 * timing comes back with both times at -1 and ok false.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace bench {

LaunchTiming timeGameLaunch(const std::string& exe, const std::vector<std::string>& args, int lines) {
    using Clock = std::chrono::steady_clock;
    LaunchTiming t;
    int out[2];
    if (pipe(out) != 0) return t;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> words{exe};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end has to go, or the read below would not see the end of output when
    // the child exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return t;
    }
    int seen = 0;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        for (ssize_t k = 0; k < n; ++k)
            if (buf[k] == '\n' && ++seen == lines)
                t.toLines = std::chrono::duration<double>(Clock::now() - start).count();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    t.toExit = std::chrono::duration<double>(Clock::now() - start).count();
    t.ok = seen >= lines && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

}  // namespace bench
