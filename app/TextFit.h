// A check of the screens as laid out now, for every text size: each visible text (a label or a
// button's caption) drawn inside its own place, and no two texts of one screen drawn over each
// other. The console's `textfit` prints what it finds, "-" for nothing.
#pragma once

#include <string>

#include "core/World.h"
#include "render/UiPainter.h"

namespace app {

// "PATH spills out of its place" and "PATH overlaps PATH", joined by "; ", or "-".
std::string textFitProblems(engine::World& world, engine::render::UiPainter& painter);

// The smallest text seen now, as drawn (window pixels); an empty path when there is none.
struct SmallestText {
    std::string path;
    float pixelSize = 0.f;
};
SmallestText smallestText(engine::World& world, engine::render::UiPainter& painter);

}  // namespace app
