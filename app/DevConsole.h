// The in-game developer console: a text line at the top of the window that runs the same commands
// as scripts, with the last lines of output above it. Backquote opens and closes it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "input/InputCodes.h"
#include "render/UiPainter.h"

namespace engine {
class Console;
}

namespace app {

class DevConsole {
  public:
    static constexpr int kShownLines = 10;

    explicit DevConsole(engine::Console& console);

    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }

    // Typed text (the window's text input); the backquote that opened the console is dropped.
    void type(std::string_view text);
    // Enter runs the line, Backspace deletes, Up/Down walk the history, Escape and Backquote close.
    // Returns false when the console closed.
    bool key(engine::input::Key key);

    void paint(engine::render::UiPainter& painter, engine::Vec2 viewport, double time) const;

    // Runs one line as if typed (the line and its output join the shown lines).
    void submit(std::string_view line);
    const std::string& line() const { return line_; }

  private:
    void addOutput(std::string_view text);

    engine::Console& console_;
    bool open_ = false;
    std::string line_;
    std::array<std::string, kShownLines> shown_{};  // a ring, oldest at next_
    int next_ = 0;
    std::vector<std::string> history_;
    std::size_t historyAt_ = 0;
};

}  // namespace app
