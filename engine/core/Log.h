// Engine log: tagged lines to standard error, and a ring of recent lines for the console's `log`.
// Logging never allocates, so components may log during play without breaking the
// zero-allocation frame budget.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Writes one line: "LEVEL module: text". Lines below the threshold are dropped.
void log(LogLevel level, std::string_view module, std::string_view text);
void logf(LogLevel level, std::string_view module, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

inline void logInfo(std::string_view module, std::string_view text) {
    log(LogLevel::Info, module, text);
}
inline void logWarning(std::string_view module, std::string_view text) {
    log(LogLevel::Warning, module, text);
}
inline void logError(std::string_view module, std::string_view text) {
    log(LogLevel::Error, module, text);
}

// Lines below this level are not written to standard error (they still reach the console ring).
void setLogStderrLevel(LogLevel level);
// Silence standard error entirely (tests that expect errors).
void setLogStderrEnabled(bool enabled);

// The text of every line logged since the last call, "module: text" joined by " | ", or "-".
std::string takeLogLines();
// Drops everything not yet taken.
void clearLogLines();

}  // namespace engine
