// Console lines as anyone might type them: every command must answer with one line (a value,
// "ok" or "error: ..."), whatever its words, on a game started afresh for each input.
#include <memory>
#include <string>

#include "FuzzCases.h"
#include "FuzzSupport.h"
#include "app/GameApp.h"
#include "core/Log.h"

namespace fuzzcase {
namespace {

// Short inputs keep each run fast: a few dozen short lines, and at most a few seconds of game
// time in all (further frames are skipped, so `step 99999` costs nothing).
constexpr std::size_t kMaxLines = 48;
constexpr std::size_t kMaxLineBytes = 96;
constexpr int kFrameBudget = 240;

}  // namespace

void consoleLines(const std::uint8_t* data, std::size_t size) {
    engine::setLogStderrEnabled(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Options o;
    o.headless = true;
    o.store = (scratch("console") / "progress.db").string();
    app::GameApp game(o);
    std::string error;
    if (!game.init(engine::audio::createSilentAudio(), error)) broken("the game does not start: " + error);
    int framesLeft = kFrameBudget;
    game.console().setFrameRunner([&](float dt) {
        if (framesLeft > 0 && !game.quitting()) {
            --framesLeft;
            game.frame(dt);
        }
    });

    std::size_t lines = 0;
    while (!text.empty() && lines < kMaxLines && !game.quitting()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, std::min(end, kMaxLineBytes));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lines;
        std::string out;
        if (!game.console().execute(line, out)) continue;
        if (out.empty()) broken("a command printed nothing: " + std::string(line));
        // Only `tree` may print several lines.
        if (out.find('\n') != std::string::npos && line.find("tree") == std::string_view::npos)
            broken("a command printed more than one line: " + std::string(line));
    }
    engine::clearLogLines();
}

}  // namespace fuzzcase
