/*
 * Turns two typed words into calls on the platform and the built-in player. Each handler checks
 * its words before it changes anything, and answers with "ok" or a usage error.
 */
#include "GameConsole.h"

#include "combat/BotPlayer.h"
#include "console/Console.h"
#include "platform/Platform.h"

namespace game {

void registerGameConsoleCommands(engine::Console& console) {
    console.addCommand("net", [](const engine::Console::Words& w) -> std::string {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return "error: usage: net on|off";
        engine::Platform::get().setNetworkReachable(w[1] == "on");
        return "ok";
    });
    console.addCommand("bot", [](const engine::Console::Words& w) -> std::string {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off" && w[1] != "careful" && w[1] != "expert"))
            return "error: usage: bot on|off|careful|expert";
        // Both "on" and "off" fall through to plain, so "bot off" passes false with plain, while
        // "bot careful" switches the player on in that style.
        const BotPlayer::Style style = w[1] == "careful"  ? BotPlayer::Style::careful
                                       : w[1] == "expert" ? BotPlayer::Style::expert
                                                          : BotPlayer::Style::plain;
        BotPlayer::get().setEnabled(w[1] != "off", style);
        return "ok";
    });
}

}  // namespace game
