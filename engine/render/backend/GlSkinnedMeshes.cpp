/*
 * Draws skinned models into the shadow map and the lit pass through one shared draw loop. init()
 * must succeed first, and chooseLods() must run each frame before either pass. Both passes look up
 * a level by the draw's place in the span, so they need the same draws in the same order. A mesh
 * is uploaded when first drawn and kept until destruction.
 */
#include "render/backend/GlSkinnedMeshes.h"

#include <glm/gtc/type_ptr.hpp>

#include "render/SkinnedMesh.h"
#include "render/backend/GlShaders.h"

namespace engine::render {

GlSkinnedMeshes::~GlSkinnedMeshes() {
    for (auto& [lod, mesh] : uploaded_) mesh.destroy();
}

bool GlSkinnedMeshes::init(std::string& error) {
    // The index doubles as the Lighting value, matching the cast in litProgram().
    for (std::size_t l = 0; l < lit_.size(); ++l) {
        const auto lighting = static_cast<shaders::Lighting>(l);
        if (!lit_[l].build(shaders::skinnedVertex(lighting).c_str(),
                           shaders::litFragment(lighting, Pattern::None).c_str(), error))
            return false;
    }
    return shadow_.build(shaders::skinnedShadowVertex().c_str(), shaders::kShadowFragment, error);
}

// The cache key is the level's address, not its content, so a level must stay alive and unchanged
// there or a stale mesh is drawn. The returned reference survives later inserts, as unordered_map
// does not move its elements.
const GlMesh& GlSkinnedMeshes::mesh(const SkinnedMeshLod& lod) {
    if (auto it = uploaded_.find(&lod); it != uploaded_.end()) return it->second;
    const GlMesh m = GlMesh::upload(lod.vertices, lod.indices);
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
    glBindVertexArray(0);
    return uploaded_.emplace(&lod, m).first->second;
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
        // An alpha of 0.998 is drawn only in the see-through set, 1.0 only in the opaque one.
        if ((d.alpha < 0.999f) != seeThrough) continue;
        // The shadow program has no uFlashAlpha, so its location is -1 and this is skipped.
        if (tint >= 0) GlProgram::set(tint, Vec2(d.flash, d.alpha));
        const GlMesh& b = mesh(d.mesh->lods[lods_[i]]);
        // The shader's uBones array holds 16 matrices, which bounds boneCount.
        glUniformMatrix4fv(bones, static_cast<GLsizei>(d.boneCount), GL_FALSE, glm::value_ptr(d.bones[0]));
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

void GlSkinnedMeshes::drawLit(std::span<const SkinnedDraw> draws, shaders::Lighting lighting,
                              bool seeThrough) {
    if (draws.empty()) return;
    draw(draws, litProgram(lighting), seeThrough);
}

}  // namespace engine::render
