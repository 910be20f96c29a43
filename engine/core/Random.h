// The one source of random choices (the bot, effects). Seeded once from --seed, so a scripted
// session replays exactly.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    static void seed(std::uint64_t s) {
        state() = s ? s : 0x9E3779B97F4A7C15ull;
        given() = s;
        ++seedings();
    }
    // The seed last given (1 until one is) and how many times one was: for choices that follow the
    // seed without drawing from the one stream, so that they do not shift every choice after them.
    static std::uint64_t seeded() { return given(); }
    static std::uint32_t timesSeeded() { return seedings(); }
    static std::uint64_t next() {
        std::uint64_t& x = state();
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    }
    // Uniform in [0, 1).
    static float value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    static float range(float lo, float hi) { return lo + (hi - lo) * value(); }

  private:
    static std::uint32_t& seedings() {
        static std::uint32_t n = 0;
        return n;
    }
    static std::uint64_t& given() {
        static std::uint64_t s = 1;
        return s;
    }
    static std::uint64_t& state() {
        static std::uint64_t s = 0x9E3779B97F4A7C15ull;
        return s;
    }
};

}  // namespace engine
