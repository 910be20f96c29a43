// Starting the game as a separate process and timing it, for the start-up benchmarks.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct LaunchTiming {
    double toLines = -1;  // seconds from the spawn to the requested line of output
    double toExit = -1;   // seconds from the spawn to the process's exit
    bool ok = false;      // it printed that many lines and exited with status 0
};

// Runs `exe args...` with its output on a pipe (no input, no error output) and times it.
LaunchTiming timeGameLaunch(const std::string& exe, const std::vector<std::string>& args, int lines);

}  // namespace bench
