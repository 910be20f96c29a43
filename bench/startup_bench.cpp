// Process start to the first main-menu frame, headless: spawns the game on a script that answers
// both first-launch screens, launches and runs three frames (consent, dialog, the menu's first
// frame). The clock runs from the spawn to the moment the game prints the result of `step 3`, so
// process teardown is not part of the figure; the whole run to exit is reported beside it.
// The save file is made by a warm-up run, as on any launch after the first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "GameProcess.h"

namespace {

std::string gBrawler = BRAWLER_EXE;

constexpr const char* kScript =
    "store set SavedConsentAnswered 1\n"
    "store set SavedDialogAnswered 2\n"
    "launch\n"
    "step 3\n"
    "quit\n";
// Output lines printed once the menu's first frame has run: one per command up to `step 3`.
constexpr int kLinesToFirstMenuFrame = 4;

struct Timing {
    double firstMenuFrame = 0;  // seconds
    double exit = 0;
    bool ok = false;
};

// The script, the save and the settings, in a folder of this run's own.
struct Files {
    bench::BenchFolder folder{"brawler_startup_bench"};
    std::string script = folder.file("startup.script");
    std::string store = folder.file("progress.db");
    std::string settings = folder.file("settings.json");
    Files() {
        std::ofstream(script) << kScript;
        launchOnce();  // warm-up: the save file and the page cache
    }
    Timing launchOnce() const {
        bench::LaunchTiming l = bench::timeGameLaunch(
            gBrawler, {"--headless", "--script", script, "--store", store, "--settings", settings},
            kLinesToFirstMenuFrame);
        return Timing{l.toLines, l.toExit, l.ok};
    }
};

void BM_FirstMenuFrame(benchmark::State& state) {
    static Files files;
    double exitSeconds = 0;
    for (auto _ : state) {
        Timing t = files.launchOnce();
        if (!t.ok) {
            state.SkipWithError("the game did not reach the menu (run the script by hand to see why)");
            return;
        }
        state.SetIterationTime(t.firstMenuFrame);
        exitSeconds += t.exit;
    }
    state.counters["exit_ms"] = exitSeconds * 1000.0 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FirstMenuFrame)->Iterations(1)->Repetitions(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A game other than the one built beside this benchmark: startup_bench [--brawler PATH].
    for (int k = 1; k + 1 < argc; ++k)
        if (std::string(argv[k]) == "--brawler") gBrawler = argv[k + 1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
