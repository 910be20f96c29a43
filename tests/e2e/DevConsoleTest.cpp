// The in-game console line: typed text runs as a console command, edits and history work, and the
// backquote that opens it never lands in the line.
#include <gtest/gtest.h>

#include "app/DevConsole.h"
#include "console/Console.h"
#include "core/World.h"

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
    dev.key("Backspace");
    dev.type("g");
    EXPECT_EQ(dev.line(), "ping");
    EXPECT_TRUE(dev.key("Enter"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dev.line(), "");

    // Up brings the last command back; a multi-byte character goes in one Backspace.
    dev.key("Up");
    EXPECT_EQ(dev.line(), "ping");
    dev.type("\xc3\xa9");
    dev.key("Backspace");
    EXPECT_EQ(dev.line(), "ping");
    dev.key("Down");
    EXPECT_EQ(dev.line(), "");

    EXPECT_FALSE(dev.key("Backquote"));
    EXPECT_FALSE(dev.isOpen());
}

}  // namespace
