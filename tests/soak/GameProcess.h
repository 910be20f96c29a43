// The game as a child process on its interactive console prompt: one command line in, its one
// answer line out, so a driver can look before it acts.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace soak {

class GameProcess {
  public:
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess();

    // Spawns `exe args...` with its standard error in `stderrPath`. False with `error` set.
    bool start(const std::string& exe, const std::vector<std::string>& args, const std::string& stderrPath,
               std::string& error);
    // Sends one line and reads the game's answer. False when the game has ended or gave no answer
    // within `timeoutSeconds` (it is then killed).
    bool ask(const std::string& line, std::string& answer, int timeoutSeconds = 120);
    // Closes the game's input and waits for it: its exit status, or 128 + the signal that ended it.
    int finish();

  private:
    pid_t pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
    std::string pending_;  // bytes read past the last answer
};

}  // namespace soak
