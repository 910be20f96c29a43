// The ad networks a queue can name. Stored as a signed 32-bit value so a saved or scene-written
// number maps straight onto it.
#pragma once

#include <cstdint>

namespace game {

enum class AdNetwork : std::int32_t {
    None = 0,  // no network: the interstitial slot falls back to the null provider
    Network1 = 1,
    Network2 = 2,
    Network3 = 3,
    Network4 = 4,
    Network5 = 5,
    Mediation = 6,  // the mediation SDK
};

}  // namespace game
