// One headless frame of a running fight: the gameplay scene with the built-in player fighting the
// enemy. Reports the median and the 99th percentile of the frame time and the heap allocations per
// frame at the C library's level (allocs_per_frame), which must be 0 once the fight has warmed up;
// the `max` aggregate is the worst repetition.
//
// `fight_bench --trace=FILE` plays the same fight once and writes what physics and navigation asked
// of their libraries to FILE, for floor_bench (see core/LibraryTrace.h), instead of measuring.
// `fight_bench --frames=N` plays the warm-up and then N frames in countedFrames(), for an
// instruction counter that counts inside that function alone (scripts/bench.sh runs callgrind):
// instructions, unlike time, do not drift with what else the machine is doing.
// `fight_bench --long=MINUTES` plays that long a fight and prints each ten minutes' median frame and
// the resident set at its end, and the first and the last minute's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "AllocationCounter.h"
#include "BenchFolder.h"
#include "RepetitionStats.h"
#include "app/GameApp.h"
#include "audio/AudioDevice.h"
#include "core/LibraryTrace.h"
#include "core/World.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmUpFrames = 1200;
constexpr int kMeasuredFrames = 3000;

double percentile(std::vector<double>& v, double p) {
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// A fresh save and default settings in a folder of this run's own.
app::Options fightOptions(const bench::BenchFolder& folder) {
    app::Options options;
    options.headless = true;
    options.store = folder.file("fight.db");
    options.settings = folder.file("settings.json");
    return options;
}

// The bot against the enemy in the first level, warmed up; false with error set.
bool startFight(app::GameApp& game, std::string& error) {
    std::string out;
    if (!game.init(engine::audio::createSilentAudio(), error)) return false;
    // Both fighters get hit points enough for the fight to outlast the measurement: after the
    // first frame, where the level's own tuning sets the enemy's.
    for (const char* line :
         {"store set SavedSelectedLevel 0", "load Gameplay", "step",
          "set Enemy HealthScript.MaxHitPoints 1000000", "set Enemy HealthScript.HitPoints 1000000",
          "set Fighters/Fighter0 HealthScript.MaxHitPoints 1000000",
          "set Fighters/Fighter0 HealthScript.HitPoints 1000000", "bot on"})
        game.console().execute(line, out);
    // Warm-up: twenty seconds of fighting (the bot and the enemy trading blows, the player knocked
    // about the arena), so every pool, list, contact cache, sequence slot and the physics
    // library's work arrays are at the size of the busiest moment of a fight.
    for (int k = 0; k < kWarmUpFrames; ++k) {
        if (engine::trace::sink) engine::trace::record(engine::trace::Op::FrameBegin);
        game.frame(kFrame);
        if (engine::trace::sink) engine::trace::record(engine::trace::Op::FrameEnd);
    }
    return true;
}

// Sets up the fight of BM_FightFrame in a folder of its own and hands it to `play`; the exit status.
template <class Play>
int withFight(Play&& play) {
    const bench::BenchFolder folder("brawler_fight_bench");
    app::GameApp game(fightOptions(folder));
    std::string error;
    if (!startFight(game, error)) {
        std::fprintf(stderr, "fight_bench: %s\n", error.c_str());
        return 1;
    }
    play(game);
    return 0;
}

// The fight of BM_FightFrame, once, with every call physics and navigation make on their libraries
// written to `path`.
int writeTrace(const char* path) {
    std::vector<engine::trace::Record> records;
    records.reserve(1u << 20);
    engine::trace::sink = &records;
    const int status = withFight([](app::GameApp& game) {
        engine::trace::record(engine::trace::Op::Measure);
        for (int k = 0; k < kMeasuredFrames; ++k) {
            engine::trace::record(engine::trace::Op::FrameBegin);
            game.frame(kFrame);
            engine::trace::record(engine::trace::Op::FrameEnd);
        }
    });
    engine::trace::sink = nullptr;
    if (status != 0) return status;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::uint32_t head[3] = {engine::trace::kMagic, engine::trace::kVersion,
                                   static_cast<std::uint32_t>(records.size())};
    file.write(reinterpret_cast<const char*>(head), sizeof head);
    file.write(reinterpret_cast<const char*>(records.data()),
               static_cast<std::streamsize>(records.size() * sizeof(engine::trace::Record)));
    if (!file.flush()) {
        std::fprintf(stderr, "fight_bench: cannot write %s\n", path);
        return 1;
    }
    std::printf("%zu library calls written to %s\n", records.size(), path);
    return 0;
}

// Not inlined: its name is what the instruction count is taken inside.
[[gnu::noinline]] void countedFrames(app::GameApp& game, int frames) {
    for (int k = 0; k < frames; ++k) game.frame(kFrame);
}

int playCounted(const char* count) {
    const int frames = std::atoi(count);
    if (frames < 1) {
        std::fprintf(stderr, "fight_bench: --frames needs a number of frames above 0\n");
        return 2;
    }
    const int status = withFight([frames](app::GameApp& game) { countedFrames(game, frames); });
    if (status == 0) std::printf("%d frames played in countedFrames\n", frames);
    return status;
}

// The resident set of this process now, in MB (Linux: VmRSS of /proc/self/status).
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Not inlined, and empty: `valgrind --tool=callgrind --dump-before='*spanEnd*'` writes one
// profile per span, to see which functions' costs grow.
[[gnu::noinline]] void spanEnd() {
    asm volatile("");
}

// An hour of the same fight, in ten-minute spans: each span's median frame and the resident set
// at its end, then the first and the last minute's. A figure that grows from span to span is a cost
// that piles up with play. The strikes push both fighters along the same axis, so left alone they
// end up wedged in a corner of the arena within the hour, where every step has more contacts to
// solve: each minute starts with both back where the measured fight began, so that the minutes
// differ only in what play has piled up.
int playLong(const char* minutesText) {
    const int minutes = std::atoi(minutesText);
    if (minutes < 10) {
        std::fprintf(stderr, "fight_bench: --long needs 10 minutes or more\n");
        return 2;
    }
    return withFight([minutes](app::GameApp& game) {
        constexpr int kMinuteFrames = 60 * 60;
        constexpr int kSpanFrames = 10 * kMinuteFrames;
        std::string out;
        std::string places[2];
        const char* const fighters[2] = {"Fighters/Fighter0", "Enemy"};
        for (int k = 0; k < 2; ++k) {
            game.console().execute(std::string("pos ") + fighters[k], out);
            places[k] = std::string("move ") + fighters[k] + " " + out;
        }
        std::vector<double> micros, minute;
        micros.reserve(kSpanFrames);
        minute.reserve(kMinuteFrames);
        double firstMinute = 0, firstResident = 0;
        for (int span = 0; span < minutes / 10; ++span) {
            micros.clear();
            for (int k = 0; k < kSpanFrames; ++k) {
                if (k % kMinuteFrames == 0) {
                    for (const std::string& line : places) game.console().execute(line, out);
                    minute.clear();
                }
                const auto start = std::chrono::steady_clock::now();
                game.frame(kFrame);
                const double us =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                        .count();
                micros.push_back(us);
                minute.push_back(us);
                if (span == 0 && k == kMinuteFrames - 1) {
                    firstMinute = percentile(minute, 0.5);
                    firstResident = residentMegabytes();
                }
            }
            spanEnd();
            std::printf("minutes %3d-%3d: median frame %.2f us, objects %zu, resident %.1f MB\n", span * 10,
                        span * 10 + 10, percentile(micros, 0.5), game.world().objects().size(),
                        residentMegabytes());
            std::fflush(stdout);
        }
        std::printf("first minute: median frame %.2f us, resident %.1f MB\n", firstMinute, firstResident);
        std::printf("last minute: median frame %.2f us, resident %.1f MB\n", percentile(minute, 0.5),
                    residentMegabytes());
    });
}

void BM_FightFrame(benchmark::State& state) {
    const bench::BenchFolder folder("brawler_fight_bench");
    app::GameApp game(fightOptions(folder));
    std::string error, out;
    if (!startFight(game, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    // Every frame's own time, for the median (reserved up front: the loop allocates nothing).
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = testsupport::totalAllocations();
        const auto start = std::chrono::steady_clock::now();
        game.frame(kFrame);
        const auto end = std::chrono::steady_clock::now();
        allocations += testsupport::totalAllocations() - before;
        ++frames;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["median_frame_us"] = percentile(micros, 0.5);
    state.counters["p99_frame_us"] = percentile(micros, 0.99);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["objects"] = static_cast<double>(game.world().objects().size());
    game.console().execute("get Enemy HealthScript.HitPoints", out);
    // The fight was on throughout: the enemy took blows and is still standing.
    state.counters["enemy_hp_lost"] = 1000000.0 - std::stod(out);
}

BENCHMARK(BM_FightFrame)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", benchstats::largest)
    ->ComputeStatistics("min", benchstats::smallest)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        if (std::strncmp(argv[k], "--trace=", 8) == 0) return writeTrace(argv[k] + 8);
        if (std::strncmp(argv[k], "--frames=", 9) == 0) return playCounted(argv[k] + 9);
        if (std::strncmp(argv[k], "--long=", 7) == 0) return playLong(argv[k] + 7);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
