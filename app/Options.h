// Command-line options of the brawler executable.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string script;    // "" none, "-" standard input
    std::string store;     // "" the user's data directory
    std::string record;    // write what the player did as a console script that replays it
    std::string settings;  // "" the user's config directory
    std::string content;   // the content folder (scenes, templates, animations)
    float dt = 1.f / 60.f;
    // The window's displayed frames as if the display ran at this rate (0: as fast as it draws,
    // timed by the clock). For tests of the frame loop; headless has no display and ignores it.
    int displayHz = 0;
    std::uint64_t seed = 1;
    // Seconds of real time between interstitials, none before the first won fight (the mediation
    // stand-in's pacing); 0 switches pacing off, as the tests of exact ad sequences do.
    float adPacing = 90.f;
    int width = 1280, height = 720;
    bool help = false;
};

// Reads argv. False with `error` set for an unknown option or a bad value (exit status 2).
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// The flags in one line each, for a bad option's message.
const char* usageText();
// What --help prints: the flags, what each does, and where content, saves and settings are.
std::string helpText(const Options& o);

// The content folder (scenes, templates, animations): --content, else $BRAWLER_CONTENT, else the
// installed folder beside the executable (<exe>/../share/brawler), else the source tree's, so an
// installed game never reads a source tree and a build tree needs no install.
std::string contentDir(const Options& o);
// The content made when the game is built (sounds, navigation meshes, fighter meshes):
// $BRAWLER_GENERATED, else the installed folder's "generated", else the build tree's.
std::string generatedDir();

}  // namespace app
