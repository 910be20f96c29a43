/*
 * Registers two console commands built by one handler factory, which differ only in the static
 * setter they are given. The setter runs only after both numbers have parsed, so a rejected
 * command leaves the previous scripted value in place.
 */
#include "ui/UiConsole.h"

#include <cmath>
#include <string>

#include "console/Console.h"
#include "core/ParseNumber.h"
#include "ui/Joystick.h"
#include "ui/LookArea.h"

namespace engine::ui {
namespace {

bool parseUnit(const std::string& word, float& out, std::string& error) {
    if (!parseNumber(word, out)) {
        error = "error: '" + word + "' is not a number";
        return false;
    }
    if (out < -1.f || out > 1.f) {
        error = "error: " + word + " is outside -1..1";
        return false;
    }
    return true;
}

Console::Handler scriptedSetter(void (*set)(Vec2)) {
    return [set](const Console::Words& w) -> std::string {
        // The command's own name is w[0], so `look 0.5 0` counts as three words.
        if (w.size() != 3) return "error: usage: " + w[0] + " X Y";
        Vec2 v;
        std::string error;
        // Y is not parsed once X has failed, so the error is about the first bad word.
        if (!parseUnit(w[1], v.x, error) || !parseUnit(w[2], v.y, error)) return error;
        set(v);
        return "ok";
    };
}

}  // namespace

void registerUiConsoleCommands(Console& console) {
    console.addCommand("joystick", scriptedSetter(&Joystick::setScripted));
    console.addCommand("look", scriptedSetter(&LookArea::setScripted));
}

}  // namespace engine::ui
