/*
 * Draws posed skinned meshes into the shadow map and the lit pass, uploading each level of detail
 * the first time it is drawn. chooseLods must run before a frame's draws and with the same span,
 * because lods_ is matched to draws by position. drawShadows and drawLit both go through draw,
 * which filters by alpha. Draws beyond the size of lods_ are skipped.
 */
#include "render/GlSkinnedMeshes.h"

#include <glm/gtc/type_ptr.hpp>

#include "render/GlShaders.h"
#include "render/SkinnedMesh.h"

namespace engine::render {

GlSkinnedMeshes::~GlSkinnedMeshes() {
    for (auto& [lod, b] : uploaded_) {
        glDeleteVertexArrays(1, &b.vao);
        const GLuint names[] = {b.vertexBuffer, b.indexBuffer};
        glDeleteBuffers(2, names);
    }
}

bool GlSkinnedMeshes::init(const std::array<std::string, 3>& litFragments, std::string& error) {
    // Built in ShadowQuality order, since litProgram uses the quality as the index.
    for (std::size_t q = 0; q < lit_.size(); ++q)
        if (!lit_[q].build(shaders::kSkinnedVertex, litFragments[q].c_str(), error)) return false;
    return shadow_.build(shaders::kSkinnedShadowVertex, shaders::kShadowFragment, error);
}

const GlSkinnedMeshes::Buffers& GlSkinnedMeshes::buffers(const SkinnedMeshLod& lod) {
    // Keyed by the level's address, so a level must stay in place and unchanged once drawn; its
    // buffers live until the destructor.
    if (auto it = uploaded_.find(&lod); it != uploaded_.end()) return it->second;
    Buffers b;
    b.indexCount = static_cast<GLsizei>(lod.indices.size());
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertexBuffer);
    glGenBuffers(1, &b.indexBuffer);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lod.vertices.size() * sizeof(SkinnedVertex)),
                 lod.vertices.data(), GL_STATIC_DRAW);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    constexpr auto stride = static_cast<GLsizei>(sizeof(SkinnedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(SkinnedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(SkinnedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(SkinnedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, stride, at(offsetof(SkinnedVertex, joints)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(SkinnedVertex, weights)));
    // The index buffer binding is stored in the vertex array, so it is made while b.vao is bound
    // and stays with it after the unbind below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lod.indices.size() * sizeof(std::uint16_t)),
                 lod.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return uploaded_.emplace(&lod, b).first->second;
}

void GlSkinnedMeshes::chooseLods(std::span<const SkinnedDraw> draws, const CameraView& camera,
                                 float viewportHeight, float finePixels) {
    for (std::size_t i = 0; i < draws.size() && i < lods_.size(); ++i) {
        const SkinnedDraw& d = draws[i];
        lods_[i] = chooseLod(*d.mesh, Vec3(d.model[3]), d.height, camera, viewportHeight, finePixels);
    }
}

void GlSkinnedMeshes::draw(std::span<const SkinnedDraw> draws, const GlProgram& program, bool seeThrough) {
    const GLint bones = program.uniform("uBones");
    const GLint model = program.uniform("uModel");
    const GLint tint = program.uniform("uFlashAlpha");
    for (std::size_t i = 0; i < draws.size() && i < lods_.size(); ++i) {
        const SkinnedDraw& d = draws[i];
        // Filtered inside the loop so that i still matches lods_. An alpha of 0.9995 counts as
        // opaque, 0.99 as see-through.
        if ((d.alpha < 0.999f) != seeThrough) continue;
        // GL gives location -1 for a uniform the program lacks, and the tint is then skipped.
        if (tint >= 0) GlProgram::set(tint, Vec2(d.flash, d.alpha));
        // A first use uploads and ends with no vertex array bound, so this has to come before the
        // bind below.
        const Buffers& b = buffers(d.mesh->lods[lods_[i]]);
        glUniformMatrix4fv(bones, static_cast<GLsizei>(kSkinBones), GL_FALSE, glm::value_ptr(d.bones[0]));
        GlProgram::set(model, d.model);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
}

void GlSkinnedMeshes::drawShadows(std::span<const SkinnedDraw> draws, const Mat4& lightViewProj) {
    if (draws.empty()) return;
    shadow_.use();
    GlProgram::set(shadow_.uniform("uLightViewProj"), lightViewProj);
    draw(draws, shadow_, false);
}

void GlSkinnedMeshes::drawLit(std::span<const SkinnedDraw> draws, ShadowQuality quality, bool seeThrough) {
    if (draws.empty()) return;
    draw(draws, litProgram(quality), seeThrough);
}

}  // namespace engine::render
