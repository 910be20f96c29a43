// The windowed game's drawing cost, run under a display (xvfb-run on a machine without one):
//   - start-up: spawns the desktop game on a script that launches and draws one frame; the time from
//     the spawn to the answer of that `step` (the first frame shown), median of five;
//   - a fight at 1280x720 at each graphics preset (low, medium, high): the bot against the enemy,
//     both kept alive, every frame run and drawn (world, scene gathering, GL passes, UI, present)
//     with vsync off; median and 95th percentile over a few hundred frames, drawing alone, and the
//     game's own heap allocations of a steady frame (the GL driver's own are not the game's).
// Each figure is printed beside its budget; the exit status is 1 when one is over.
//   render_bench [--frames N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchFolder.h"
#include "GameProcess.h"
#include "app/DesktopFrontEnd.h"
#include "console/Console.h"
#include "core/Log.h"
#include "platform/Settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// The low preset is the one for software rasterizers: 120 frames a second there.
constexpr double kLowFrameBudgetMs = 1000.0 / 120.0;
constexpr double kStartupBudgetMs = 1000.0;
constexpr int kStartupRuns = 5;

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Milliseconds from the spawn to the `lines`-th line of output; negative when the game failed.
// The save and the settings are the run's own, in `work`.
double spawnUntilLines(const std::string& exe, const fs::path& script, const fs::path& work, int lines) {
    bench::LaunchTiming t =
        bench::timeGameLaunch(exe,
                              {"--script", script.string(), "--store", (work / "startup.db").string(),
                               "--settings", (work / "startup.settings.json").string()},
                              lines);
    return t.ok ? t.toLines * 1000.0 : -1;
}

bool report(const char* what, double ms, double budgetMs) {
    const bool within = ms >= 0 && ms <= budgetMs;
    std::printf("%-34s %8.2f ms (budget %.1f ms)%s\n", what, ms, budgetMs, within ? "" : "  OVER");
    return within;
}

bool run(app::DesktopFrontEnd& desktop, const char* line) {
    std::string out;
    desktop.game().console().execute(line, out);
    if (out.rfind("error", 0) == 0) {
        std::fprintf(stderr, "render_bench: %s: %s\n", line, out.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--frames" && k + 1 < argc) {
            frames = std::max(10, std::atoi(argv[++k]));
        } else {
            std::fprintf(stderr, "usage: render_bench [--frames N]\n");
            return 2;
        }
    }
    const bench::BenchFolder folder("brawler_render_bench");
    const fs::path& work = folder.path();
    bool ok = true;

    // Start-up, the way a player starts the game: its first frame on screen.
    {
        const fs::path script = work / "first_frame.script";
        std::ofstream(script) << "launch\nstep\nquit\n";
        spawnUntilLines(BRAWLER_EXE, script, work, 2);  // makes the save file, as any later launch finds it
        std::vector<double> times;
        for (int k = 0; k < kStartupRuns; ++k) {
            const double t = spawnUntilLines(BRAWLER_EXE, script, work, 2);
            if (t < 0) {
                std::fprintf(stderr,
                             "render_bench: the game did not draw its first frame (is there a display?)\n");
                return 1;
            }
            times.push_back(t);
        }
        ok &= report("start to first frame (median)", percentile(times, 0.5), kStartupBudgetMs);
    }

    // A fight, drawn frame after frame, at each graphics preset.
    {
        engine::setLogStderrLevel(engine::LogLevel::Warning);
        app::Options options;
        options.store = (work / "fight.db").string();
        options.settings = (work / "settings.json").string();
        app::DesktopFrontEnd desktop(options);
        std::string error;
        app::DesktopSettings settings;
        settings.vsync = false;
        if (!desktop.init(error, settings)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return 1;
        }
        const char* setup[] = {"store set SavedConsentAnswered 1", "store set SavedDialogAnswered 2",
                               "load Gameplay", "step 30",
                               // Neither side may win while the frames are counted.
                               "set @EnemyAi HealthScript.HitPoints 1000000",
                               "set Fighters/Fighter0 HealthScript.HitPoints 1000000", "bot on", "step 120"};
        for (const char* line : setup)
            if (!run(desktop, line)) {
                return 1;
            }
        std::printf("%-34s %s\n", "device", desktop.renderer().deviceName().c_str());
        // The window's first events (exposure, focus) fill the event buffer once.
        for (int k = 0; k < 10; ++k) desktop.pump();
        std::vector<double> times, drawTimes;
        times.reserve(static_cast<std::size_t>(frames));
        drawTimes.reserve(static_cast<std::size_t>(frames));
        using Graphics = engine::Settings::Graphics;
        for (Graphics preset : {Graphics::Low, Graphics::Medium, Graphics::High}) {
            desktop.game().settings().setGraphics(preset);
            // A few frames at the new preset first: its targets are made and its programs used.
            for (int k = 0; k < 20; ++k) {
                desktop.pump();
                desktop.frame(1.f / 60.f);
            }
            times.clear();
            drawTimes.clear();
            const long allocationsBefore = testsupport::newAllocations();
            for (int k = 0; k < frames; ++k) {
                const auto start = Clock::now();
                desktop.pump();
                desktop.frame(1.f / 60.f);
                const auto drawn = Clock::now();
                times.push_back(millis(drawn - start));
                // The same picture again without the world's step: what drawing alone costs.
                desktop.draw();
                drawTimes.push_back(millis(Clock::now() - drawn));
            }
            const double perFrame =
                static_cast<double>(testsupport::newAllocations() - allocationsBefore) / (2.0 * frames);
            const std::string name(engine::Settings::graphicsName(preset));
            const double budget = preset == Graphics::Low ? kLowFrameBudgetMs : kFrameBudgetMs;
            ok &= report(("fight frame " + name + " (median)").c_str(), percentile(times, 0.5), budget);
            report(("fight frame " + name + " (95th percentile)").c_str(), percentile(times, 0.95), budget);
            report(("  " + name + ": drawing alone (median)").c_str(), percentile(drawTimes, 0.5), budget);
            std::printf("%-34s %8.2f (budget 0)%s\n", ("  " + name + ": game allocations per frame").c_str(),
                        perFrame, perFrame == 0 ? "" : "  OVER");
            ok &= perFrame == 0;
        }
    }
    return ok ? 0 : 1;
}
