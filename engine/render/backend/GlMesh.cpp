/*
 * Copies a mesh into new GL buffers under a new vertex array and deletes them again; there is no
 * destructor, so the owner must call destroy() while the GL context is current.
 */
#include "render/backend/GlMesh.h"

namespace engine::render {

GlMesh GlMesh::upload(const void* vertices, std::size_t vertexBytes, const void* indices,
                      std::size_t indexBytes, std::size_t indexCount) {
    GlMesh m;
    m.indexCount = static_cast<GLsizei>(indexCount);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    // The index buffer's binding is the vertex array's own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    return m;
}

// GL ignores the name 0, so after the reset a second call deletes nothing.
void GlMesh::destroy() {
    glDeleteVertexArrays(1, &vao);
    const GLuint buffers[] = {vertexBuffer, indexBuffer};
    glDeleteBuffers(2, buffers);
    *this = GlMesh{};
}

}  // namespace engine::render
