// Private to the render module: the GL side of skinned fighters. Uploads each mesh's levels of detail
// on first sight and draws them with the skinning shaders, into the shadow map and the lit pass.
#pragma once

#include "render/GlApi.h"

#include <array>
#include <span>
#include <string>
#include <unordered_map>

#include "render/FrameData.h"
#include "render/GlMesh.h"
#include "render/GlProgram.h"
#include "render/RenderQuality.h"

namespace engine::render {

struct SkinnedMeshLod;

class GlSkinnedMeshes {
  public:
    GlSkinnedMeshes() = default;
    ~GlSkinnedMeshes();
    GlSkinnedMeshes(const GlSkinnedMeshes&) = delete;
    GlSkinnedMeshes& operator=(const GlSkinnedMeshes&) = delete;

    // One lit program per shadow quality, each with that quality's fragment shader (the primitives').
    bool init(const std::array<std::string, 3>& litFragments, std::string& error);
    // The lit program; the renderer sets its lighting uniforms as for the primitives.
    GlProgram& litProgram(ShadowQuality quality) { return lit_[static_cast<std::size_t>(quality)]; }
    // The level of each draw, chosen once a frame so the shadow and the body agree.
    void chooseLods(std::span<const SkinnedDraw> draws, const CameraView& camera, float viewportHeight,
                    float finePixels);
    // See-through draws cast no shadow.
    void drawShadows(std::span<const SkinnedDraw> draws, const Mat4& lightViewProj);
    // The opaque draws, or the see-through ones (blending set up by the caller). Expects the lit
    // program in use with its uniforms set.
    void drawLit(std::span<const SkinnedDraw> draws, ShadowQuality quality, bool seeThrough);

  private:
    const GlMesh& mesh(const SkinnedMeshLod& lod);
    void draw(std::span<const SkinnedDraw> draws, const GlProgram& program, bool seeThrough);

    std::array<GlProgram, 3> lit_;
    GlProgram shadow_;
    std::unordered_map<const SkinnedMeshLod*, GlMesh> uploaded_;
    std::array<std::size_t, 8> lods_{};  // a frame draws at most this many fighters
};

}  // namespace engine::render
