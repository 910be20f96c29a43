// Private to the render module: a mesh's vertices and indices in buffers of its own, read through a
// vertex array of its own. The primitives and the skinned models upload theirs alike.
#pragma once

#include "render/backend/GlApi.h"

#include <cstddef>
#include <iterator>

namespace engine::render {

struct GlMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;

    // Uploads both arrays once, for drawing unchanged. Returns with the vertex array and the vertex
    // buffer bound: the caller points the vertex attributes next, then unbinds the vertex array.
    template <class Vertices, class Indices>
    static GlMesh upload(const Vertices& vertices, const Indices& indices) {
        return upload(std::data(vertices), std::size(vertices) * sizeof(*std::data(vertices)),
                      std::data(indices), std::size(indices) * sizeof(*std::data(indices)),
                      std::size(indices));
    }
    static GlMesh upload(const void* vertices, std::size_t vertexBytes, const void* indices,
                         std::size_t indexBytes, std::size_t indexCount);
    void destroy();
};

}  // namespace engine::render
