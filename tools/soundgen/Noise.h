// White noise from a fixed seed: the same build always writes the same bytes, so sound files never
// show up as changed in a diff unless a recipe changed.
#pragma once

#include <cstdint>

namespace soundgen {

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

    // Uniform in [-1, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.f - 1.f;
    }

  private:
    std::uint32_t state_;
};

}  // namespace soundgen
