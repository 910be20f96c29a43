/*
 * Runs the game as a child with its input and output on two pipes and talks to it line by line.
 * start must succeed before ask can get an answer; ask leaves surplus output in pending_ for the
 * next call. finish closes the pipes and reaps the child, after which pid_ is -1 and a further ask
 * fails at once.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace soak {

GameProcess::~GameProcess() {
    // Killed first, so that finish does not wait for a game that is still busy.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        finish();
    }
}

bool GameProcess::start(const std::string& exe, const std::vector<std::string>& args,
                        const std::string& stderrPath, std::string& error) {
    // A game that dies mid-command must fail the session, not end the driver with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    // Index 0 is the read end and 1 the write end: the child reads in[0] and writes out[1].
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in order, so the copies onto standard input and output exist before the
    // originals close. A child still holding in[1] would never see its input end.
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> words{exe};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into `words`, which must stay unchanged until the spawn.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With this end still open here, reading would not reach the end of output once the game dies.
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
    if (rc != 0) {
        pid_ = -1;
        // posix_spawn returns its error code instead of setting errno.
        error = "cannot start " + exe + ": " + std::strerror(rc);
        return false;
    }
    return true;
}

bool GameProcess::ask(const std::string& line, std::string& answer, int timeoutSeconds) {
    answer.clear();
    if (pid_ <= 0) return false;
    const std::string sent = line + "\n";
    // A pipe may take only part of the line, so the rest is sent in further rounds.
    for (std::size_t done = 0; done < sent.size();) {
        const ssize_t n = write(toGame_, sent.data() + done, sent.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    for (;;) {
        if (std::size_t nl = pending_.find('\n'); nl != std::string::npos) {
            answer = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return true;
        }
        pollfd p{fromGame_, POLLIN, 0};
        // The timeout starts anew whenever some bytes arrive without completing a line.
        const int ready = poll(&p, 1, timeoutSeconds * 1000);
        if (ready == 0) {
            // pid_ is kept, so finish can still reap the killed game.
            kill(pid_, SIGKILL);
            return false;
        }
        if (ready < 0 && errno == EINTR) continue;
        char buf[4096];
        const ssize_t n = read(fromGame_, buf, sizeof buf);
        if (n <= 0) return false;
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

int GameProcess::finish() {
    if (toGame_ >= 0) close(toGame_), toGame_ = -1;
    // Read to the end, so the game never writes into a closed pipe on its way out.
    if (fromGame_ >= 0) {
        char buf[4096];
        pollfd p{fromGame_, POLLIN, 0};
        // Stops at the end of output or after 120 seconds of silence.
        while (poll(&p, 1, 120 * 1000) > 0 && read(fromGame_, buf, sizeof buf) > 0) {
        }
        close(fromGame_);
        fromGame_ = -1;
    }
    if (pid_ <= 0) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A game killed by SIGKILL, signal 9, gives 137.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace soak
