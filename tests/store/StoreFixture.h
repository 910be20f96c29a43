// Helpers of the store's tests: a fresh folder per test, bytes in and out of files, set-aside files,
// and running a part of a test as a child process (unprivileged, or with its own limits).
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "store/Store.h"

namespace storetest {

namespace fs = std::filesystem;
using engine::Store;

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// Set-aside save files ("<name>.damaged-*") next to the save, without their WAL companions.
inline std::vector<fs::path> setAsideFiles(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string f = e.path().filename().string();
        bool companion = f.ends_with("-wal") || f.ends_with("-shm");
        if (f.starts_with(name + ".damaged-") && !companion) out.push_back(e.path());
    }
    return out;
}

// Runs body in a child process; its failures fail the test. `prepare` runs in the child first.
inline void runInChild(const std::function<void()>& body, const std::function<bool()>& prepare = {}) {
    std::fflush(stdout);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (prepare && !prepare()) _exit(3);
        body();
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the part in a child process failed (its output is above)";
}

// Runs body in a child process that then dies by SIGKILL: no destructor, no close, no checkpoint.
inline void runKilledChild(const std::function<void()>& body) {
    std::fflush(stdout);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

// Root ignores permission bits, so the read-only cases run in a child that has given root up.
inline void runUnprivileged(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    runInChild(body, [] { return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0; });
}

class StoreTest : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brawler-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // Lets the unprivileged child reach the folder.
        chmod(dir_.c_str(), 0755);
        path_ = (dir_ / "progress.db").string();
        engine::setLogStderrEnabled(false);
        engine::clearLogLines();
    }
    void TearDown() override {
        chmod(dir_.c_str(), 0755);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        engine::setLogStderrEnabled(true);
    }

  public:
    // A real save file with enough entries to span many pages, closed cleanly.
    void writeRealSave(int entries) {
        auto s = Store::open(path_);
        for (int i = 0; i < entries; ++i) s->setInt("level." + std::to_string(i) + ".best-time", i);
    }

    // The copies a closed store keeps: gone, a damaged save has no backup to come back from.
    void dropBackups() {
        for (int k = 1; k <= 3; ++k) fs::remove(path_ + ".backup-" + std::to_string(k));
    }

    // The next write lands in the file left by a rebuild, which then opens healthy and silent.
    void expectNextWriteLands(std::unique_ptr<Store>& s, int coins) {
        s->setInt("coins", coins);
        s.reset();
        engine::clearLogLines();
        EXPECT_EQ(Store::open(path_)->getInt("coins"), coins);
        EXPECT_EQ(engine::takeLogLines(), "-") << "the rebuilt file is healthy";
    }

    fs::path dir_;
    std::string path_;
};

}  // namespace storetest
