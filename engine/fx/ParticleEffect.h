// A CPU particle effect: a burst on play, an optional steady stream while playing, particles that
// fly, fall, shrink and fade. Storage is fixed at construction so effects can fire mid-play
// without touching the heap; the same seed and the same calls give the same particles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Math.h"

namespace engine::fx {

struct ParticleSettings {
    std::size_t capacity = 256;  // particles alive at once; more are not spawned
    int burstCount = 24;         // spawned at once by play()
    float lifetime = 0.8f;       // seconds
    float startSpeed = 3.0f;     // metres per second
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float spreadDegrees = 45.0f;  // half-angle of the cone around direction; 180 sprays everywhere
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float startSize = 0.15f;
    float endSize = 0.0f;
    Vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float emissionRate = 0.0f;  // particles per second while playing; 0: the burst only
    std::uint32_t seed = 1;
};

// What the renderer draws: a camera-facing quad per particle.
struct Particle {
    Vec3 position{0.0f};
    float size = 0.0f;
    Vec4 color{1.0f};
};

class ParticleEffect {
  public:
    explicit ParticleEffect(const ParticleSettings& settings = {});

    const ParticleSettings& settings() const { return settings_; }

    // Bursts at `position` and, with an emission rate, keeps emitting there until stop().
    void play(Vec3 position);
    // Stops emitting; particles already alive finish their lives.
    void stop();
    // Removes every particle and stops emitting.
    void clear();
    // Where the stream emits from (a trail follows its owner).
    void setPosition(Vec3 position) { emitterPosition_ = position; }

    bool isEmitting() const { return emitting_; }
    // True while emitting or while any particle is alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }

    void update(float dt);

    // Sizes and colours follow the particles' ages; they are brought up to date here, when the
    // particles are read (to be drawn), rather than in every update.
    std::span<const Particle> particles() const;

  private:
    struct Motion {
        Vec3 velocity{0.0f};
        float age = 0.0f;
    };

    void spawn(int count);
    float random01();
    Vec3 randomDirection();

    ParticleSettings settings_;
    // Reserved to capacity, never grown past it; its shades are brought up to date when read.
    mutable std::vector<Particle> particles_;
    std::vector<Motion> motion_;  // parallel to particles_
    Vec3 emitterPosition_{0.0f};
    bool emitting_ = false;
    float emitCarry_ = 0.0f;            // fractional particles owed by the stream
    mutable bool shadesStale_ = false;  // sizes and colours lag the ages since the last update
    std::uint64_t rng_ = 0;
    float cosSpread_ = 1.0f;
    Vec3 coneU_{1.0f, 0.0f, 0.0f}, coneV_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine::fx
