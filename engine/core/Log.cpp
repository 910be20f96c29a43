#include "core/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace engine {
namespace {

constexpr std::size_t kRingLines = 512;
// Room for two of the longest paths and the words around them: a message names a file whole.
// The ring is zero-filled static memory, only the bytes written are ever touched.
constexpr std::size_t kLineBytes = 2 * 4096 + 512;
constexpr std::string_view kCutMark = " [...]";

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
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// A text too long for a line is cut between words, never inside one (a path stays whole or goes).
std::string_view fitted(std::string_view text, std::size_t room, bool& cut) {
    cut = text.size() > room;
    if (!cut) return text;
    if (room <= kCutMark.size()) return {};
    text = text.substr(0, room - kCutMark.size());
    const std::size_t space = text.rfind(' ');
    return space == std::string_view::npos ? std::string_view() : text.substr(0, space);
}

}  // namespace

void log(LogLevel level, std::string_view module, std::string_view text) {
    Ring& r = ring();
    auto& line = r.lines[r.head];
    bool cut = false;
    const std::size_t room = line.size() - 1 - std::min(line.size() - 1, module.size() + 2);
    text = fitted(text, room, cut);
    std::snprintf(line.data(), line.size(), "%.*s: %.*s%s", static_cast<int>(module.size()), module.data(),
                  static_cast<int>(text.size()), text.data(), cut ? kCutMark.data() : "");
    r.head = (r.head + 1) % kRingLines;
    if (r.count < kRingLines) ++r.count;
    if (gStderrEnabled && level >= gStderrLevel) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), line.data());
    }
}

void logf(LogLevel level, std::string_view module, const char* fmt, ...) {
    // One byte more than a line holds, so that log() sees a text that is too long and cuts it.
    char buf[kLineBytes + 1];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    log(level, module,
        std::string_view(buf, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), kLineBytes)));
}

void setLogStderrLevel(LogLevel level) {
    gStderrLevel = level;
}
void setLogStderrEnabled(bool enabled) {
    gStderrEnabled = enabled;
}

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

void clearLogLines() {
    ring().count = 0;
}

}  // namespace engine
