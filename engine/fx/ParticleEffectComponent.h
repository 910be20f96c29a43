// A particle effect on a scene object (hit sparks, dust, a pickup's glitter): Play bursts at the
// object's position and, with an emission rate, keeps streaming from wherever the object goes
// until Stop. The FxSystem simulates it while it has particles and hands them to the renderer.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "fx/ParticleEffect.h"
#include "reflect/Registry.h"

namespace engine::fx {

class FxSystem;

// Registered as "ParticleEffect"; the simulation it wraps is fx::ParticleEffect.
class ParticleEffectComponent : public Component {
  public:
    int burstCount = 24;
    float lifetime = 0.8f;   // seconds
    float startSpeed = 3.f;  // metres per second
    float spread = 45.f;     // degrees around straight up; 180 sprays everywhere
    float startSize = 0.15f;
    float endSize = 0.f;
    Vec3 startColor{1.f};      // fades from opaque at birth...
    Vec3 endColor{1.f};        // ...to transparent at death
    float gravity = 9.81f;     // downward pull, metres per second squared
    float emissionRate = 0.f;  // particles per second while playing; 0: the burst only

    // Only an active and enabled effect shows anything; `plays` counts the bursts shown.
    void Play();
    // Ends the stream; particles in flight finish their lives.
    void Stop();
    void onLoaded() override;
    void onDisable() override;

    bool isPlaying() const { return effect_.isPlaying(); }
    int plays() const { return plays_; }
    const ParticleEffect& effect() const { return effect_; }

    static void reflect(TypeBuilder<ParticleEffectComponent>& t);

  private:
    friend class FxSystem;
    ParticleSettings settingsFromFields() const;
    void advance(float dt);

    ParticleEffect effect_;
    bool tracked_ = false;  // in the FxSystem's list of live effects
    bool warnedNoSystem_ = false;
    int plays_ = 0;
};

// Registers "ParticleEffect". Safe to call more than once.
void registerFxTypes();

}  // namespace engine::fx
