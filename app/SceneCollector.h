// Gathers what the renderer needs from the world each frame: meshes, fighters, particles, the camera
// and the light. The buffers are kept between frames, so a steady scene gathers without allocating.
#pragma once

#include <vector>

#include "fx/FxSystem.h"
#include "render/FrameData.h"

namespace engine {
class World;
}

namespace app {

class SceneCollector {
  public:
    SceneCollector();

    // Reads every active object of `world`; `fx` may be null (no particles). The returned frame
    // points into this collector's buffers and stays valid until the next collect().
    const engine::render::FrameData& collect(const engine::World& world, const engine::fx::FxSystem* fx);

    // False when the last collect() found no active camera (the view then stays where it was).
    bool hadCamera() const { return hadCamera_; }

    // A soft dark disc at each fighter's feet, for a renderer that draws no shadow map.
    void setBlobShadows(bool on) { blobShadows_ = on; }

  private:
    std::vector<engine::render::MeshDraw> meshes_;
    std::vector<engine::render::SkinnedDraw> skinned_;
    std::vector<engine::fx::ParticleView> fxParticles_;
    std::vector<engine::render::ParticleDraw> particles_;
    engine::render::FrameData frame_;
    bool hadCamera_ = false;
    bool blobShadows_ = false;
};

}  // namespace app
