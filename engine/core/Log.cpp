#include "core/Log.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t kRingLines = 512;
constexpr std::size_t kLineBytes = 240;

struct Ring {
    std::array<std::array<char, kLineBytes>, kRingLines> lines{};
    std::size_t head = 0;   // next line to write
    std::size_t count = 0;  // lines not yet taken
};

Ring& ring() {
    static Ring r;
    return r;
}

LogLevel gStderrLevel = LogLevel::Info;
bool gStderrEnabled = true;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

void log(LogLevel level, std::string_view module, std::string_view text) {
    Ring& r = ring();
    auto& line = r.lines[r.head];
    std::snprintf(line.data(), line.size(), "%.*s: %.*s", static_cast<int>(module.size()), module.data(),
                  static_cast<int>(text.size()), text.data());
    r.head = (r.head + 1) % kRingLines;
    if (r.count < kRingLines) ++r.count;
    if (gStderrEnabled && level >= gStderrLevel) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), line.data());
    }
}

void logf(LogLevel level, std::string_view module, const char* fmt, ...) {
    char buf[kLineBytes];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    log(level, module, buf);
}

void setLogStderrLevel(LogLevel level) { gStderrLevel = level; }
void setLogStderrEnabled(bool enabled) { gStderrEnabled = enabled; }

std::string takeLogLines() {
    Ring& r = ring();
    if (r.count == 0) return "-";
    std::string out;
    std::size_t start = (r.head + kRingLines - r.count) % kRingLines;
    for (std::size_t n = 0; n < r.count; ++n) {
        if (n) out += " | ";
        out += r.lines[(start + n) % kRingLines].data();
    }
    r.count = 0;
    return out;
}

void clearLogLines() { ring().count = 0; }

}  // namespace engine
