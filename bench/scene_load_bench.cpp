// How long the fight scene takes to load headless: `load Gameplay` through the console, as the
// loading screen's move on does, repeated so the median is steady. The first frame after the load
// (the level switched on, its navmesh read, every start callback) is timed apart, since the player
// waits for it too. Reports allocations per load for reference: a load is allowed to allocate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "app/GameApp.h"
#include "audio/AudioDevice.h"
#include "core/Log.h"

namespace {

// One game for the whole run: types register once per process. main() destroys it before the
// engine's own statics go at exit, since tearing down its world still reaches them.
std::unique_ptr<app::GameApp> instance;

app::GameApp& game() {
    if (!instance) instance = [] {
        engine::setLogStderrEnabled(false);
        app::Options o;
        o.headless = true;
        const std::filesystem::path store =
            std::filesystem::temp_directory_path() / "brawler_scene_load_bench.db";
        std::filesystem::remove(store);
        o.store = store.string();
        auto g = std::make_unique<app::GameApp>(o);
        std::string error;
        if (!g->init(engine::audio::createSilentAudio(), error)) {
            std::fprintf(stderr, "scene_load_bench: %s\n", error.c_str());
            std::exit(2);
        }
        return g;
    }();
    return *instance;
}

void run(const char* line) {
    std::string out;
    game().console().execute(line, out);
    if (out.rfind("error:", 0) == 0) std::fprintf(stderr, "scene_load_bench: %s: %s\n", line, out.c_str());
}

void BM_GameplayLoad(benchmark::State& state) {
    run("load Gameplay");
    run("step 2");
    std::uint64_t allocations = 0;
    double firstFrameSeconds = 0;
    for (auto _ : state) {
        const std::uint64_t before = testsupport::totalAllocations();
        run("load Gameplay");
        allocations += testsupport::totalAllocations() - before;
        state.PauseTiming();
        const auto frameStart = std::chrono::steady_clock::now();
        run("step");
        firstFrameSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["allocs_per_load"] = static_cast<double>(allocations) / n;
    state.counters["first_frame_ms"] = firstFrameSeconds * 1000.0 / n;
    state.counters["objects"] = static_cast<double>(game().world().objects().size());
}

// One load per repetition: the median over twenty is the figure.
BENCHMARK(BM_GameplayLoad)->Iterations(1)->Repetitions(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    instance.reset();
    return 0;
}
