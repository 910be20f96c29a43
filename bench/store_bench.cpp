// What a write costs the frame that makes it: the game's thread hands the value over and goes on,
// whether the file is free or another program holds its lock (a backup tool, a second reader).
// Before the writer thread, a write under a held lock blocked its frame for the 2 s busy timeout.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "store/Store.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    std::string path;
    Folder() {
        char tmpl[] = "/tmp/brawler-store-bench-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void writeOnTheFrame(benchmark::State& state, bool lockHeld) {
    engine::setLogStderrEnabled(false);
    Folder folder;
    const std::string save = folder.path + "/progress.db";
    auto store = engine::Store::open(save);
    sqlite3* holder = nullptr;
    if (lockHeld) {
        sqlite3_open(save.c_str(), &holder);
        sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    int32_t coins = 0;
    for (auto _ : state) {
        store->setInt("coins", coins += 100);
        benchmark::DoNotOptimize(store->getInt("coins"));
    }
    if (holder) {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    store->flush();
    state.counters["unsaved_after"] = static_cast<double>(store->unsaved());
}

void BM_WriteWithTheFileFree(benchmark::State& state) {
    writeOnTheFrame(state, false);
}
void BM_WriteWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
    writeOnTheFrame(state, true);
}

BENCHMARK(BM_WriteWithTheFileFree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteWhileAnotherProgramHoldsTheLock)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
