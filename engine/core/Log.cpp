#include "core/Log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// One code point of valid UTF-8 at the start of `text`: its length, or 0 for a byte that starts
// none (a stray continuation, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t utf8Length(std::string_view text, std::uint32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(k) & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Copies `text` to `out` with every control character (C0, DEL, C1, the line and paragraph
// separators) and every byte that is not valid UTF-8 written as an escape, so a value that holds
// a line break or damaged bytes stays on its one line and shows what it held. Stops before an
// escape that does not fit; the length written, or `room` + 1 when it stopped early.
std::size_t escaped(std::string_view text, char* out, std::size_t room) {
    std::size_t n = 0;
    while (!text.empty()) {
        std::uint32_t code = 0;
        const std::size_t length = utf8Length(text, code);
        char escape[8];
        std::size_t size = 0;
        const char* from = text.data();
        if (length == 0) {
            size = static_cast<std::size_t>(
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[0])));
            from = escape;
        } else if (code == '\n' || code == '\r' || code == '\t') {
            escape[0] = '\\';
            escape[1] = code == '\n' ? 'n' : code == '\r' ? 'r' : 't';
            size = 2;
            from = escape;
        } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029) {
            size = static_cast<std::size_t>(std::snprintf(escape, sizeof escape, "\\u%04X", code));
            from = escape;
        } else {
            size = length;
        }
        if (n + size > room) return room + 1;
        std::memcpy(out + n, from, size);
        n += size;
        text.remove_prefix(length ? length : 1);
    }
    return n;
}

}  // namespace

void log(LogLevel level, std::string_view module, std::string_view text) {
    Ring& r = ring();
    auto& line = r.lines[r.head];
    bool cut = false;
    const std::size_t room = line.size() - 1 - std::min(line.size() - 1, module.size() + 2);
    char safe[kLineBytes + 1];
    const std::size_t length = escaped(text, safe, kLineBytes);
    text = fitted(std::string_view(safe, std::min(length, kLineBytes)), room, cut);
    cut = cut || length > kLineBytes;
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
