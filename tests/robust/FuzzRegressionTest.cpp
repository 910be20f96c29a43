// Every input the fuzzers keep (the seed corpora and each input that once broke the game) runs
// through the same cases in the normal build, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzCases.h"

namespace fs = std::filesystem;

namespace {

using Case = void (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* name;
    Case run;
};

void PrintTo(const Target& t, std::ostream* os) {
    *os << t.name;
}

class FuzzInputs : public testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, RunWithoutBreaking) {
    int inputs = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path dir = fs::path(FUZZ_DIR) / kind / GetParam().name;
        if (!fs::exists(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            SCOPED_TRACE(e.path().string());
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(in), {}};
            GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Robust, FuzzInputs,
                         testing::Values(Target{"scene", fuzzcase::sceneFile},
                                         Target{"console", fuzzcase::consoleLines},
                                         Target{"store", fuzzcase::storeFile}),
                         [](const testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
