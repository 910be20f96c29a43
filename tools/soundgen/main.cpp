// soundgen OUT_DIR: synthesises every game sound into OUT_DIR at build time, so the repository holds
// recipes instead of binary audio.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "SoundBook.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path outDir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec || !std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "soundgen: cannot create output folder %s: %s\n", outDir.string().c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 2;
    }
    for (const soundgen::SoundRecipe& recipe : soundgen::soundBook()) {
        std::string error;
        if (!soundgen::writeWav(outDir / recipe.fileName, recipe.render().toPcm16(), error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}
