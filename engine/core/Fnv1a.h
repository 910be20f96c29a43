// FNV-1a, the one hash of the tree: cheap and good enough to tell a damaged or hand-edited file or
// entry from one we wrote, and to name a cache file after what it was built from. Not for secrets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

// Word is std::uint32_t or std::uint64_t; parts are fed in order, so a separator byte between
// them (add(0xff)) keeps "ab"+"c" apart from "a"+"bc". The values are written into files: they
// must never change for the same input.
template <typename Word>
class Fnv1a {
    static_assert(std::is_same_v<Word, std::uint32_t> || std::is_same_v<Word, std::uint64_t>);
    static constexpr bool kWide = sizeof(Word) == 8;

  public:
    static constexpr Word kOffset = kWide ? Word(0xcbf29ce484222325ull) : Word(2166136261u);
    static constexpr Word kPrime = kWide ? Word(0x100000001b3ull) : Word(16777619u);

    constexpr Fnv1a& add(unsigned char byte) {
        h_ = (h_ ^ byte) * kPrime;
        return *this;
    }
    constexpr Fnv1a& add(const unsigned char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) add(bytes[i]);
        return *this;
    }
    constexpr Fnv1a& add(std::string_view text) {
        for (char c : text) add(static_cast<unsigned char>(c));
        return *this;
    }
    constexpr Word value() const { return h_; }

  private:
    Word h_ = kOffset;
};

using Fnv1a32 = Fnv1a<std::uint32_t>;
using Fnv1a64 = Fnv1a<std::uint64_t>;

}  // namespace engine
