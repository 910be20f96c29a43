// Every sound the game ships, by file name. The CMake function that runs this tool lists the same
// names; a sound added here goes there too.
#pragma once

#include <span>

#include "Wave.h"

namespace soundgen {

struct SoundRecipe {
    const char* fileName;
    Wave (*render)();
};

std::span<const SoundRecipe> soundBook();

}  // namespace soundgen
