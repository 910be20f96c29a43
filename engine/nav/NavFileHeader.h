// The few bytes in front of the Detour data in a baked .nav file. The baker (tools/navbake) writes
// them and NavMesh::load checks them, so both sides share this one definition. Header-only on
// purpose: the baker links no engine library.
//
// Layout, little-endian: "BNAV" | u32 version | u32 byte count of the Detour data | u32 checksum of
// the Detour data | Detour data. Detour trusts the counts inside its data, so a damaged file must be
// caught by the checksum before Detour reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Fnv1a.h"

namespace engine::nav {

struct NavFileHeader {
    static constexpr std::array<char, 4> kMagic{'B', 'N', 'A', 'V'};
    // Bump when the baked data changes meaning (agent sizes, area ids, flags) so old files are refused.
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kSize = 16;

    std::uint32_t version = kVersion;
    std::uint32_t dataSize = 0;
    std::uint32_t checksum = 0;

    // Good enough to tell a damaged or truncated file from a sound one.
    static std::uint32_t checksumOf(const unsigned char* data, std::size_t count) {
        return Fnv1a32().add(data, count).value();
    }

    std::array<unsigned char, kSize> encode() const {
        std::array<unsigned char, kSize> out{};
        for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(kMagic[i]);
        putU32(out.data() + 4, version);
        putU32(out.data() + 8, dataSize);
        putU32(out.data() + 12, checksum);
        return out;
    }

    // False when the bytes do not start with the magic; version and size are read as they are, so
    // the caller can say which one is wrong.
    static bool decode(const unsigned char* bytes, std::size_t count, NavFileHeader& out) {
        if (count < kSize) return false;
        for (std::size_t i = 0; i < 4; ++i) {
            if (bytes[i] != static_cast<unsigned char>(kMagic[i])) return false;
        }
        out.version = getU32(bytes + 4);
        out.dataSize = getU32(bytes + 8);
        out.checksum = getU32(bytes + 12);
        return true;
    }

  private:
    static void putU32(unsigned char* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
    static std::uint32_t getU32(const unsigned char* p) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        return v;
    }
};

}  // namespace engine::nav
