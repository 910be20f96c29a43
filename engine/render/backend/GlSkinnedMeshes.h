// Private to the render module: the GL side of skinned models. Uploads each mesh's levels of detail
// on first sight and draws them with the skinning shaders, into the shadow map and the lit pass.
#pragma once

#include "render/backend/GlApi.h"

#include <array>
#include <span>
#include <string>
#include <unordered_map>

#include "render/FrameData.h"
#include "render/backend/GlMesh.h"
#include "render/backend/GlProgram.h"
#include "render/backend/GlShaders.h"

namespace engine::render {

struct SkinnedMeshLod;

class GlSkinnedMeshes {
  public:
    GlSkinnedMeshes() = default;
    ~GlSkinnedMeshes();
    GlSkinnedMeshes(const GlSkinnedMeshes&) = delete;
    GlSkinnedMeshes& operator=(const GlSkinnedMeshes&) = delete;

    // One lit program per way of lighting, each with the primitives' fragment shader (no pattern).
    bool init(std::string& error);
    // The lit program; the renderer sets its lighting uniforms as for the primitives.
    GlProgram& litProgram(shaders::Lighting lighting) { return lit_[static_cast<std::size_t>(lighting)]; }
    // The level of each draw, chosen once a frame so the shadow and the body agree.
    void chooseLods(std::span<const SkinnedDraw> draws, const CameraView& camera, float viewportHeight,
                    float finePixels);
    // See-through draws cast no shadow.
    void drawShadows(std::span<const SkinnedDraw> draws, const Mat4& lightViewProj);
    // The opaque draws, or the see-through ones (blending set up by the caller). Expects the lit
    // program in use with its uniforms set.
    void drawLit(std::span<const SkinnedDraw> draws, shaders::Lighting lighting, bool seeThrough);

  private:
    const GlMesh& mesh(const SkinnedMeshLod& lod);
    void draw(std::span<const SkinnedDraw> draws, const GlProgram& program, bool seeThrough);

    std::array<GlProgram, shaders::kLightingCount> lit_;
    GlProgram shadow_;
    std::unordered_map<const SkinnedMeshLod*, GlMesh> uploaded_;
    std::array<std::size_t, 8> lods_{};  // a frame draws at most this many skinned models
};

}  // namespace engine::render
