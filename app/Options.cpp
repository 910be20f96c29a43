/*
 * Turns the command line into an Options and finds the folders the game reads from. parseOptions
 * goes through argv once, writing checked values into out and stopping at the first bad one with a
 * message in error. contentDir and generatedDir try their sources in order and take the first that
 * is not empty, sharing the search beside the executable. helpText calls both, so it prints the
 * folders this run would use.
 */
#include "app/Options.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/ParseNumber.h"

namespace app {
namespace {

// A script that cannot be read is a bad option like any other, reported before the game starts.
// Only asked, not opened: a named pipe opened here and closed again would lose its writer.
bool readableFile(const std::string& path) {
    // The error code is not looked at: for a missing path is_directory gives false and access then
    // refuses it. The directory test is needed because a directory can pass R_OK too.
    std::error_code ec;
    return !std::filesystem::is_directory(path, ec) && ::access(path.c_str(), R_OK) == 0;
}

// The installed data folder, from the executable's own place (a symlink to it, as in a PATH folder,
// is followed): "" when the executable is not in an installed layout, as in a build tree. The
// folder counts only when its build list is there, so a stray share/brawler is never taken.
std::string installedDataDir() {
#if defined(__EMSCRIPTEN__)
    return {};  // a page's files are the ones its loader puts in place
#else
    std::error_code ec;
    // The kernel's link names the real executable, whatever symlink started it. Where /proc is
    // absent the read fails and the answer is the empty string, so callers go on to their next
    // choice.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Worked on the text alone: with BRAWLER_INSTALLED_DATA as ../share/brawler, /usr/bin/brawler
    // gives /usr/bin/../share/brawler and then /usr/share/brawler.
    const std::filesystem::path dir = (exe.parent_path() / BRAWLER_INSTALLED_DATA).lexically_normal();
    if (!std::filesystem::is_regular_file(dir / "build.json", ec)) return {};
    return dir.string();
#endif
}

// An unset variable and an empty one both come back as "", so callers skip either; building a
// string from getenv's null would be undefined.
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

std::string contentDir(const Options& o) {
    // An empty --content, which parseOptions lets through, counts as not given.
    if (!o.content.empty()) return o.content;
    if (std::string env = environment("BRAWLER_CONTENT"); !env.empty()) return env;
    if (std::string installed = installedDataDir(); !installed.empty()) return installed;
    return BRAWLER_CONTENT_DIR;
}

// Takes no Options: --content moves the scenes and templates but leaves this folder where it was.
std::string generatedDir() {
    if (std::string env = environment("BRAWLER_GENERATED"); !env.empty()) return env;
    if (std::string installed = installedDataDir(); !installed.empty()) return installed + "/generated";
    return BRAWLER_GENERATED_DIR;
}

std::string helpText(const Options& o) {
    std::string text = usageText();
    text +=
        "\n"
        "Plays Brawler, a 3D melee fighting game, in a window (or, with --headless, without one).\n"
        "\n"
        "  --headless         no window: play the --script, else console commands typed on\n"
        "                     standard input, then exit\n"
        "  --script FILE|-    run the console commands in FILE (- : standard input)\n"
        "  --store PATH       the save file (default $XDG_DATA_HOME/brawler/progress.db,\n"
        "                     else ~/.local/share/brawler/progress.db)\n"
        "  --settings PATH    the settings file (default $XDG_CONFIG_HOME/brawler/settings.json,\n"
        "                     else ~/.config/brawler/settings.json)\n"
        "  --record FILE      write what the player does as a console script that replays it\n"
        "  --content DIR      read the game's content (scenes, templates, animations) from DIR\n"
        "  --dt SECONDS       the fixed frame time (default 1/60)\n"
        "  --seed N           the random seed (default 1)\n"
        "  --width W          the window's width (320 to 8192, default 1280)\n"
        "  --height H         the window's height (320 to 8192, default 720)\n"
        "  --display-hz N     pace the window as a display of N frames per second would\n"
        "  -h, --help         print this help and exit\n"
        "\n"
        "Content is looked for in --content DIR, else $BRAWLER_CONTENT, else the installed folder\n"
        "beside the executable (<exe>/../share/brawler), else the source tree's content folder.\n"
        "Content made at build time (sounds, meshes) is read from $BRAWLER_GENERATED, else that\n"
        "installed folder's generated/, else the build tree's.\n"
        "Now: content ";
    text += contentDir(o);
    text += ", generated ";
    text += generatedDir();
    text += "\nCompiled shaders are cached in $XDG_CACHE_HOME/brawler (else ~/.cache/brawler).\n";
    return text;
}

const char* usageText() {
    return "usage: brawler [--headless] [--script FILE|-] [--store PATH] [--dt SECONDS] [--seed N]\n"
           "               [--settings PATH] [--record FILE] [--content DIR] [--width W] [--height H]\n"
           "               [--display-hz N] [--ad-pacing SECONDS]\n";
}

// Options not named keep the value out came with, and a repeated one takes its last value. On
// failure out keeps whatever was set before the bad word, so it holds only part of the command
// line then.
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
            // Only two dashes mark a flag here, so "-" still reaches --script as standard input
            // and "-5" reaches the number checks.
            if (std::string_view(argv[k + 1]).rfind("--", 0) == 0) {
                error = std::string(name) + " needs a value, not the option '" + argv[k + 1] + "'";
                return false;
            }
            // Moves k past the value, so the loop does not read it again as an option: with --seed
            // at k = 1 and 7 after it, k becomes 2 and the loop goes on at 3.
            v = argv[++k];
            return true;
        };
        // A file option given an empty word would quietly mean "the default place".
        auto path = [&](std::string_view name, std::string& v) {
            // A missing value keeps the message value() has set; only an empty word gets the one
            // below.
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
            // Written as !(dt > 0) so that a NaN, which fails every ordered comparison, is refused
            // as well; 10 itself is accepted.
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
            // Both ends are accepted: 0, and 86400 seconds, which is one day.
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
            // One branch reads both sizes, so they share the range; 320 and 8192 themselves pass.
            if (!engine::parseNumber(v, n) || n < 320 || n > 8192) {
                error = std::string(a) + ": bad size '" + v + "' (320 to 8192)";
                return false;
            }
            (a == "--width" ? out.width : out.height) = n;
        } else {
            // A bare word lands here as well, since there are no positional arguments.
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
