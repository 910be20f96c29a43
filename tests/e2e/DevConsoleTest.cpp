// The in-game console line: typed text runs as a console command, edits and history work, and the
// backquote that opens it never lands in the line.
#include <gtest/gtest.h>

#include "app/DevConsole.h"
#include "console/Console.h"
#include "core/World.h"
#include "input/InputCodes.h"

namespace {

TEST(DevConsoleTest, TypedLinesRunThroughTheConsole) {
    engine::World world;
    engine::Console console(world);
    int runs = 0;
    console.addCommand("ping", [&](const engine::Console::Words&) -> std::string {
        ++runs;
        return "pong";
    });
    app::DevConsole dev(console);
    dev.setOpen(true);

    dev.type("`pinx");
    dev.key(engine::input::Key::Backspace);
    dev.type("g");
    EXPECT_EQ(dev.line(), "ping");
    EXPECT_TRUE(dev.key(engine::input::Key::Enter));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dev.line(), "");

    // Up brings the last command back; a multi-byte character goes in one Backspace.
    dev.key(engine::input::Key::Up);
    EXPECT_EQ(dev.line(), "ping");
    dev.type("\xc3\xa9");
    dev.key(engine::input::Key::Backspace);
    EXPECT_EQ(dev.line(), "ping");
    dev.key(engine::input::Key::Down);
    EXPECT_EQ(dev.line(), "");

    EXPECT_FALSE(dev.key(engine::input::Key::Backquote));
    EXPECT_FALSE(dev.isOpen());
}

}  // namespace
