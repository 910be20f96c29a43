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

    static PrimitiveMesh build(Primitive primitive);
};

}  // namespace engine::render
