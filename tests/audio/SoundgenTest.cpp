// The generator itself: repeatable output, and a clear failure the build can stop on.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SoundBook.h"

extern char** environ;

namespace {

// Runs soundgen directly (no shell) and returns its exit status, -1 if it did not exit normally.
int runSoundgen(std::vector<std::string> args) {
    args.insert(args.begin(), BRAWLER_SOUNDGEN_EXE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(Soundgen, RendersTheSameBytesEveryTime) {
    for (const soundgen::SoundRecipe& recipe : soundgen::soundBook()) {
        EXPECT_EQ(recipe.render().toPcm16(), recipe.render().toPcm16()) << recipe.fileName;
    }
}

TEST(Soundgen, ExitsWithTwoWhenItCannotWrite) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("brawler_soundgen_not_a_dir_" + std::to_string(::getpid()));
    std::ofstream(file) << "x";
    EXPECT_EQ(runSoundgen({}), 2);
    EXPECT_EQ(runSoundgen({"a", "b"}), 2);
    EXPECT_EQ(runSoundgen({(file / "out").string()}), 2);
    EXPECT_EQ(runSoundgen({file.string()}), 2);
}

}  // namespace
