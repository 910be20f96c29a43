// A check of the screens as laid out now, for every text size: each visible text (a label or a
// button's caption) drawn inside its own place, and no two texts of one screen drawn over each
// other. The console's `textfit` prints what it finds, "-" for nothing.
#pragma once

#include <string>

#include "core/World.h"
#include "render/UiPainter.h"
#include "ui/UiRect.h"

namespace app {

// "PATH spills out of its place", "PATH overlaps PATH", "PATH is cut by SCREEN" / "PATH shows
// through SCREEN" (a panel of another screen painted partly over it / wholly over it, not quite
// opaque) and "PATH lies under the banner" (the ad banner's strip, empty when none is up), joined
// by "; ", or "-".
std::string textFitProblems(engine::World& world, engine::render::UiPainter& painter,
                            const engine::ui::UiRect& banner);

}  // namespace app
