// The two music loops. Both are exactly 16 s at 120 bpm (8 bars), and every note ends inside the
// loop, so the last sample runs into the first without a step.
#pragma once

#include "Wave.h"

namespace soundgen {

Wave renderMenuMusic();
Wave renderFightMusic();

}  // namespace soundgen
