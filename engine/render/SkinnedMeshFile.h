// The layout of a generated skinned mesh (.skin), written by tools/meshgen and read by
// SkinnedMeshLibrary. Header-only so the generator and the game share this one definition.
//
// Little-endian: "BSKN" | u32 version | u32 bone count | u32 level-of-detail count | f32 height |
// then per level of detail, finest first: u32 vertex count | u32 index count | vertices | u16 indices.
// Positions are in the skeleton's bind pose (anim::bindPose()), model space: Y up, facing -Z.
#pragma once

#include <array>
#include <cstdint>

namespace engine::render {

struct SkinnedVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];    // rgb, the fourth byte unused
    std::uint8_t joints[4];   // bone indices of the rig (anim::Skeleton)
    std::uint8_t weights[4];  // sum 255
};
static_assert(sizeof(SkinnedVertex) == 36, "the file stores vertices tightly packed");

struct SkinnedMeshFileHeader {
    static constexpr std::array<char, 4> kMagic{'B', 'S', 'K', 'N'};
    // Bump when the vertex layout or the bind pose changes meaning, so old files are refused.
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::uint32_t kMaxLods = 4;
};

}  // namespace engine::render
