// Triangle meshes of the unit primitives, made in code so the game ships no model files.
// Triangles wind counter-clockwise seen from outside (right-handed maths).
#pragma once

#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "render/FrameData.h"

namespace engine::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Detail 0 is the full mesh (32 segments around, 16 rings pole to pole); higher levels have
    // fewer, for round shapes small on screen. Boxes and planes are the same at every level.
    static constexpr int kDetailLevels = 3;
    static PrimitiveMesh build(Primitive primitive, int detail = 0);
};

}  // namespace engine::render
