// How long the fight scene takes to load headless: `load Gameplay` through the console, as the
// loading screen's move on does. The figure is the first, uncached load a player waits for: every
// repetition starts a fresh game (outside the timing), whose scene library has read nothing yet.
// The first frame after the load (the level switched on, its navmesh read, every start callback)
// is timed apart, since the player waits for it too. The same load again in the same game, with
// the scene files already parsed, is reported beside it (cached_ms), as are the allocations of the
// first load: a load is allowed to allocate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchFolder.h"
#include "app/GameApp.h"
#include "audio/AudioDevice.h"
#include "core/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::unique_ptr<app::GameApp> freshGame() {
    engine::setLogStderrEnabled(false);
    app::Options o;
    o.headless = true;
    // Fresh for each game, and gone with the run.
    static const bench::BenchFolder folder("brawler_scene_load_bench");
    static int games = 0;
    ++games;
    o.store = folder.file("progress" + std::to_string(games) + ".db");
    o.settings = folder.file("settings" + std::to_string(games) + ".json");
    auto g = std::make_unique<app::GameApp>(o);
    std::string error;
    if (!g->init(engine::audio::createSilentAudio(), error)) {
        std::fprintf(stderr, "scene_load_bench: %s\n", error.c_str());
        std::exit(2);
    }
    return g;
}

void run(app::GameApp& game, const char* line) {
    std::string out;
    game.console().execute(line, out);
    if (out.rfind("error:", 0) == 0) std::fprintf(stderr, "scene_load_bench: %s: %s\n", line, out.c_str());
}

void BM_GameplayLoad(benchmark::State& state) {
    double firstFrameMs = 0, cachedMs = 0;
    std::uint64_t allocations = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<app::GameApp> game = freshGame();
        const long before = testsupport::totalAllocations();
        state.ResumeTiming();
        run(*game, "load Gameplay");
        state.PauseTiming();
        allocations += static_cast<std::uint64_t>(testsupport::totalAllocations() - before);
        auto start = Clock::now();
        run(*game, "step");
        firstFrameMs += millisSince(start);
        start = Clock::now();
        run(*game, "load Gameplay");
        cachedMs += millisSince(start);
        objects = game->world().objects().size();
        game.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = firstFrameMs / n;
    state.counters["cached_ms"] = cachedMs / n;
    state.counters["allocs_per_load"] = static_cast<double>(allocations) / n;
    state.counters["objects"] = static_cast<double>(objects);
}

// One load per repetition: the median over ten is the figure.
BENCHMARK(BM_GameplayLoad)->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
