// The one-shot effects: short, dry, each built to read clearly over the fight music.
#pragma once

#include "Wave.h"

namespace soundgen {

Wave renderPunch();
Wave renderCry();
Wave renderClick();
Wave renderCoin();
Wave renderWhoosh();

}  // namespace soundgen
