#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzzcase {

namespace fs = std::filesystem;

namespace {

// The process's own folder, removed when the process ends normally.
struct ScratchRoot {
    fs::path path;
    ScratchRoot() {
        // In memory where there is such a folder: the store syncs every write, and a disk makes
        // that the slowest part of a run.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("brawler-fuzz-" + std::to_string(getpid()));
        fs::create_directories(path);
    }
    ~ScratchRoot() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

fs::path scratch(std::string_view sub) {
    static const ScratchRoot root;
    fs::path dir = root.path / sub;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void broken(const std::string& what) {
    std::fprintf(stderr, "fuzz case broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzzcase
