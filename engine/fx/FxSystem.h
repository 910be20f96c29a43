// Simulates the particle effects that have something to show (scaled time, so a paused game
// freezes its sparks) and hands their particles to the renderer.
#pragma once

#include <vector>

#include "core/Handle.h"
#include "core/System.h"
#include "fx/ParticleEffect.h"

namespace engine::fx {

class ParticleEffectComponent;

// One camera-facing particle as the renderer draws it: position, diameter, rgba.
using ParticleView = Particle;

class FxSystem : public System {
  public:
    FxSystem();

    void animate(float dt) override;

    // Replaces `out`'s contents with every live particle; the caller keeps the buffer between
    // frames so its capacity is reused.
    void collect(std::vector<ParticleView>& out) const;

    // Effects being simulated (playing, or with particles still in flight).
    std::size_t liveEffects() const { return live_.size(); }

  private:
    friend class ParticleEffectComponent;
    void track(ParticleEffectComponent& effect);

    std::vector<Handle> live_;  // in the order they started; destroyed ones read empty
};

}  // namespace engine::fx
