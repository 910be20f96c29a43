// No window, no sound device: runs a console script (or an interactive prompt) against the game.
#pragma once

#include "app/GameApp.h"

namespace app {

// Returns the process exit status: 0 when every command ran and every expect held, 1 otherwise,
// 2 when the script cannot be read.
int runHeadless(GameApp& app);

// Runs every line of `in` through the console, printing each command's output on stdout.
// Shared with the desktop front end's --script mode.
class ScriptRunner {
  public:
    explicit ScriptRunner(GameApp& app) : app_(app) {}
    // False when the script cannot be read (exit 2).
    bool open(const std::string& path, std::string& error);
    // Runs the next line; false when the script has ended (or quit was asked).
    bool step();

  private:
    GameApp& app_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

}  // namespace app
