// The navbake command line as the build runs it: exit status and the first line of its complaint.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "BakeHelpers.h"
#include "nav/NavMesh.h"

// POSIX leaves the declaration of environ to the program; it is passed on so the tool runs in the
// same environment as the test.
extern char** environ;

namespace {

struct RunResult {
    // Stays -1 when the tool could not be started or was ended by a signal, so neither can pass
    // for an expected status of 0 or 2.
    int exitCode = -1;
    std::string stderrText;
};

// Runs the tool with its stderr sent to a scratch file, waits for it to end, then reads the file
// back. Waiting first means the text is complete. The file name is the same for each run, so
// O_TRUNC is needed to drop the previous run's text.
RunResult runNavbake(const std::vector<std::string>& args) {
    const std::string errPath = navtest::scratchPath("navbake_stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> storage{NAVBAKE_EXE};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of storage, so storage must be complete by now: adding to it
    // later could move them. The list has to end with a null pointer.
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawn(&pid, NAVBAKE_EXE, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.stderrText = navtest::readFile(errPath);
    return result;
}

TEST(NavbakeTool, BakesALoadableNavmesh) {
    const std::string out = navtest::scratchPath("tool_sample.nav");
    const RunResult r = runNavbake({SAMPLE_ARENA, out});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::string error;
    EXPECT_NE(engine::nav::NavMesh::load(out, error), nullptr) << error;
}

TEST(NavbakeTool, ExitsWithTwoAndNamesTheFile) {
    const std::string badJson = navtest::writeScratch("tool_bad.json", "{\n\"floor\": }");
    const std::string noSize = navtest::writeScratch("tool_nosize.json", R"({"floor": {"center": [0,0,0]}})");
    const std::string missing = navtest::scratchPath("tool_absent.json");
    const std::string out = navtest::scratchPath("tool_never.nav");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{missing, out}, "navbake: " + missing + ": cannot read file"},
        {{badJson, out}, "navbake: " + badJson + ":2:10: (syntax): unexpected character '}'"},
        {{noSize, out}, "navbake: " + noSize + ":1:11: floor: missing field \"size\""},
        {{SAMPLE_ARENA, "/nonexistent-dir/x.nav"}, "navbake: /nonexistent-dir/x.nav: cannot write file"},
        {{SAMPLE_ARENA}, "navbake: usage:"},
    };
    // Only the start of stderr is compared, so usage text or further lines may follow.
    for (const Case& c : cases) {
        const RunResult r = runNavbake(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.expected;
        EXPECT_EQ(r.stderrText.rfind(c.expected, 0), 0u) << "got: " << r.stderrText;
    }
    // The first three cases were given this path. readFile returns an empty string for a file it
    // cannot open, which is the expected outcome here.
    EXPECT_TRUE(navtest::readFile(out).empty()) << "a failed bake must not leave an output behind";
}

}  // namespace
