// brawler: the desktop game, or with --headless the same game without a window for scripted play.
#include <csignal>
#include <cstdio>

#include "app/GameApp.h"
#include "app/HeadlessFrontEnd.h"
#include "app/Options.h"
#include "audio/AudioDevice.h"

#if BRAWLER_HAS_DESKTOP
#include "app/DesktopFrontEnd.h"
#endif

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) would otherwise kill the game at the write that crosses it; ignored,
    // the write fails with EFBIG and the store reports it like a full disk, keeping what it holds.
    std::signal(SIGXFSZ, SIG_IGN);
    app::Options options;
    std::string error;
    if (!app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "brawler: %s\n%s", error.c_str(), app::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(app::helpText(options).c_str(), stdout);
        return 0;
    }
#if BRAWLER_HAS_DESKTOP
    if (!options.headless) return app::runDesktop(options);
#else
    if (!options.headless) {
        std::fprintf(stderr, "brawler: this build has no desktop front end; use --headless\n");
        return 2;
    }
#endif
    app::GameApp game(options);
    if (!game.init(engine::audio::createSilentAudio(), error)) {
        std::fprintf(stderr, "brawler: %s\n", error.c_str());
        return 2;
    }
    return app::runHeadless(game);
}
