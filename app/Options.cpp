#include "app/Options.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string_view>

#include "core/ParseNumber.h"

namespace app {
namespace {

// A script that cannot be read is a bad option like any other, reported before the game starts.
// Only asked, not opened: a named pipe opened here and closed again would lose its writer.
bool readableFile(const std::string& path) {
    std::error_code ec;
    return !std::filesystem::is_directory(path, ec) && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

const char* usageText() {
    return "usage: brawler [--headless] [--script FILE|-] [--store PATH] [--dt SECONDS] [--seed N]\n"
           "               [--settings PATH] [--record FILE] [--content DIR] [--width W] [--height H]\n"
           "               [--display-hz N] [--ad-pacing SECONDS]\n";
}

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int k = 1; k < argc; ++k) {
        std::string_view a = argv[k];
        // A flag's value is the next word, unless that word is itself a flag: `--store --help`
        // means a forgotten path, not a save file named "--help".
        auto value = [&](std::string_view name, std::string& v) {
            if (k + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return false;
            }
            if (std::string_view(argv[k + 1]).rfind("--", 0) == 0) {
                error = std::string(name) + " needs a value, not the option '" + argv[k + 1] + "'";
                return false;
            }
            v = argv[++k];
            return true;
        };
        // A file option given an empty word would quietly mean "the default place".
        auto path = [&](std::string_view name, std::string& v) {
            if (!value(name, v)) return false;
            if (v.empty()) error = std::string(name) + " needs a path";
            return !v.empty();
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--script") {
            if (!value(a, out.script)) return false;
            if (out.script != "-" && !readableFile(out.script)) {
                error = "--script: cannot read '" + out.script + "'";
                return false;
            }
        } else if (a == "--store") {
            if (!path(a, out.store)) return false;
        } else if (a == "--record") {
            if (!path(a, out.record)) return false;
        } else if (a == "--settings") {
            if (!path(a, out.settings)) return false;
        } else if (a == "--content") {
            if (!value(a, out.content)) return false;
        } else if (a == "--dt") {
            if (!value(a, v)) return false;
            float dt = 0;
            if (!engine::parseNumber(v, dt) || !(dt > 0.f) || dt > 10.f) {
                error = "--dt: bad frame time '" + v + "' (a number of seconds above 0, at most 10)";
                return false;
            }
            out.dt = dt;
        } else if (a == "--seed") {
            if (!value(a, v)) return false;
            if (!engine::parseNumber(v, out.seed)) {
                error = "--seed: bad number '" + v + "'";
                return false;
            }
        } else if (a == "--ad-pacing") {
            if (!value(a, v)) return false;
            float seconds = 0;
            if (!engine::parseNumber(v, seconds) || seconds < 0 || seconds > 86400) {
                error = "--ad-pacing: bad interval '" + v + "' (seconds between interstitials, 0 for none)";
                return false;
            }
            out.adPacing = seconds;
        } else if (a == "--display-hz") {
            if (!value(a, v)) return false;
            int n = 0;
            if (!engine::parseNumber(v, n) || n < 1 || n > 1000) {
                error = "--display-hz: bad rate '" + v + "' (1 to 1000 frames per second)";
                return false;
            }
            out.displayHz = n;
        } else if (a == "--width" || a == "--height") {
            if (!value(a, v)) return false;
            int n = 0;
            if (!engine::parseNumber(v, n) || n < 320 || n > 8192) {
                error = std::string(a) + ": bad size '" + v + "' (320 to 8192)";
                return false;
            }
            (a == "--width" ? out.width : out.height) = n;
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
