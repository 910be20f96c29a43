/*
 * Keeps an editable command line, a history and a ring of output rows, and paints them as a panel
 * across the top of the window. Characters arrive through type() and editing keys through key();
 * Enter hands the line to submit(), which echoes it, records it and runs it on the engine console.
 * Echo and results both go through addOutput(), and paint() only reads that state.
 */
#include "app/DevConsole.h"

#include <algorithm>
#include <cmath>

#include "console/Console.h"
#include "ui/UiElement.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec4;

constexpr std::size_t kMaxLine = 512;
constexpr std::size_t kMaxHistory = 64;

// UTF-8 bytes of the form 10xxxxxx continue a character. For "é" (C3 A9), Backspace pops A9 in its
// loop and then the lead byte C3, so the character goes whole.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

DevConsole::DevConsole(engine::Console& console) : console_(console) {
    history_.reserve(kMaxHistory);
}

void DevConsole::type(std::string_view text) {
    for (char c : text) {
        if (c == '`' || c == '\n' || c == '\r') continue;
        // The limit counts bytes, not characters; input beyond 512 is dropped.
        if (line_.size() < kMaxLine) line_.push_back(c);
    }
}

bool DevConsole::key(engine::input::Key key) {
    using engine::input::Key;
    // Closing leaves line_ alone, so a half-typed command is still there on reopening.
    if (key == Key::Escape || key == Key::Backquote) {
        open_ = false;
        return false;
    }
    if (key == Key::Enter) {
        std::string run = std::move(line_);
        // A moved-from string has unspecified contents, so it is cleared explicitly.
        line_.clear();
        submit(run);
    } else if (key == Key::Backspace) {
        while (!line_.empty() && isContinuation(line_.back())) line_.pop_back();
        if (!line_.empty()) line_.pop_back();
    } else if ((key == Key::Up || key == Key::Down) && !history_.empty()) {
        // historyAt_ runs from 0 to history_.size(), where the size itself means the empty new
        // line. With three entries it starts at 3; Up shows entry 2, and Down returns to 3 and
        // blanks the line.
        if (key == Key::Up && historyAt_ > 0) --historyAt_;
        if (key == Key::Down && historyAt_ < history_.size()) ++historyAt_;
        line_ = historyAt_ < history_.size() ? history_[historyAt_] : std::string();
    }
    return true;
}

void DevConsole::submit(std::string_view line) {
    addOutput(std::string("> ").append(line));
    // Only an immediate repeat is skipped: a, b, a keeps all three. Dropping the oldest entry
    // before adding holds the size at 64.
    if (!line.empty() && (history_.empty() || history_.back() != line)) {
        if (history_.size() == kMaxHistory) history_.erase(history_.begin());
        history_.emplace_back(line);
    }
    historyAt_ = history_.size();
    std::string out;
    if (console_.execute(line, out)) addOutput(out);
}

void DevConsole::addOutput(std::string_view text) {
    // `tree` prints many lines; each gets its own row.
    std::size_t start = 0;
    // The <= gives empty text one blank row, and "a\n" a row for "a" plus a blank one.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // next_ is both the oldest row and the next to be overwritten, so of a long output only
        // the last kShownLines rows remain.
        shown_[static_cast<std::size_t>(next_)] = std::string(text.substr(start, end - start));
        next_ = (next_ + 1) % kShownLines;
        start = end + 1;
    }
}

void DevConsole::paint(engine::render::UiPainter& p, Vec2 viewport, double time) const {
    if (!open_) return;
    const float s = std::max(0.6f, engine::ui::UiElement::scaleFor(viewport));
    const float textSize = 18.f * s;
    const float row = textSize * 1.3f;
    const float pad = 12.f * s;
    // Ten output rows, the input row, padding and the gap between them. At s = 1 that is 24 + 11 *
    // 23.4 + 6 = 287.4 pixels.
    const float height = pad * 2.f + row * (kShownLines + 1) + 6.f * s;
    p.rect(Vec2(0.f), Vec2(viewport.x, height), Vec4(0.05f, 0.06f, 0.1f, 0.9f));
    p.rect(Vec2(0.f, height - 3.f * s), Vec2(viewport.x, height), Vec4(0.95f, 0.52f, 0.16f, 1.f));
    float y = pad;
    for (int k = 0; k < kShownLines; ++k) {
        const std::string& text = shown_[static_cast<std::size_t>((next_ + k) % kShownLines)];
        // rfind from position 0 can match only at the start, so this is a prefix test.
        const bool error = text.rfind("error:", 0) == 0;
        const bool echo = text.rfind("> ", 0) == 0;
        const Vec4 color = error  ? Vec4(1.f, 0.45f, 0.4f, 1.f)
                           : echo ? Vec4(0.65f, 0.7f, 0.8f, 1.f)
                                  : Vec4(0.92f, 0.94f, 1.f, 1.f);
        p.text(Vec2(pad, y), textSize, color, text);
        y += row;
    }
    y += 6.f * s;
    p.text(Vec2(pad, y), textSize, Vec4(0.95f, 0.62f, 0.25f, 1.f), ">");
    const float x = pad + p.textSize(textSize, "> ").x;
    p.text(Vec2(x, y), textSize, Vec4(1.f), line_);
    // A blinking caret after the text.
    if (std::fmod(time, 1.0) < 0.6) {
        // Editing happens only at the end of the line, so the caret's place is simply the measured
        // width of the text.
        const float cx = x + p.textSize(textSize, line_).x + 2.f * s;
        p.rect(Vec2(cx, y), Vec2(cx + 2.f * s, y + textSize), Vec4(1.f));
    }
}

}  // namespace app
