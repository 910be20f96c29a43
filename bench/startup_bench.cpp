// Process start to the first main-menu frame, headless: spawns the game on a script that answers
// both first-launch screens, launches and runs three frames (consent, dialog, the menu's first
// frame). The clock runs from the spawn to the moment the game prints the result of `step 3`, so
// process teardown is not part of the figure; the whole run to exit is reported beside it.
// The save file is made by a warm-up run, as on any launch after the first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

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

Timing launchOnce(const fs::path& script, const fs::path& store) {
    Timing t;
    int out[2];
    if (pipe(out) != 0) return t;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string scriptArg = script.string(), storeArg = store.string();
    std::vector<char*> argv = {
        gBrawler.data(),  const_cast<char*>("--headless"), const_cast<char*>("--script"),
        scriptArg.data(), const_cast<char*>("--store"),    storeArg.data(),
        nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, gBrawler.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return t;
    }
    int lines = 0;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        for (ssize_t k = 0; k < n; ++k)
            if (buf[k] == '\n' && ++lines == kLinesToFirstMenuFrame)
                t.firstMenuFrame =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    t.exit = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.ok = lines >= kLinesToFirstMenuFrame && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

struct Files {
    fs::path script = fs::temp_directory_path() / "brawler_startup_bench.script";
    fs::path store = fs::temp_directory_path() / "brawler_startup_bench.db";
    Files() {
        std::ofstream(script) << kScript;
        fs::remove(store);
        launchOnce(script, store);  // warm-up: the save file and the page cache
    }
};

void BM_FirstMenuFrame(benchmark::State& state) {
    static Files files;
    double exitSeconds = 0;
    for (auto _ : state) {
        Timing t = launchOnce(files.script, files.store);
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
