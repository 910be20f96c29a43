/*
 * Simulates one effect on the CPU. The constructor cleans the settings and derives the cone's
 * axes; play() and update() add particles through spawn(), and update() also ages, moves and
 * removes them. Position and shade live in particles_, velocity and age in motion_, and the two
 * must stay the same length and order. particles() recomputes sizes and colours only if an update
 * ran since the last read.
 */
#include "fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

namespace engine::fx {

ParticleEffect::ParticleEffect(const ParticleSettings& settings) : settings_(settings) {
    // The floor keeps the division by lifetime in particles() finite.
    settings_.lifetime = std::max(settings_.lifetime, 0.001f);
    settings_.burstCount = std::max(settings_.burstCount, 0);
    settings_.emissionRate = std::max(settings_.emissionRate, 0.0f);
    // Normalising a zero vector would give NaN axes, so a missing direction becomes straight up.
    if (glm::length(settings_.direction) < 1e-6f) settings_.direction = Vec3(0.0f, 1.0f, 0.0f);
    settings_.direction = glm::normalize(settings_.direction);
    // The cone's opening and two axes across it, the same for every particle.
    cosSpread_ = std::cos(glm::radians(std::clamp(settings_.spreadDegrees, 0.0f, 180.0f)));
    const Vec3& axis = settings_.direction;
    // The helper must not be nearly parallel to the axis, or the cross product shrinks towards
    // zero. For straight up, x is taken, giving coneU_ (0, 0, 1) and coneV_ (1, 0, 0).
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    coneU_ = glm::normalize(glm::cross(helper, axis));
    coneV_ = glm::cross(axis, coneU_);
    particles_.reserve(settings_.capacity);
    motion_.reserve(settings_.capacity);
    // Any seed, zero included, must give a usable generator state.
    rng_ = settings_.seed * 6364136223846793005ull + 1442695040888963407ull;
}

// PCG-style 32-bit output from a 64-bit LCG: cheap, and identical on every platform (unlike the
// standard distributions).
float ParticleEffect::random01() {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<std::uint32_t>(((rng_ >> 18u) ^ rng_) >> 27u);
    const auto rot = static_cast<std::uint32_t>(rng_ >> 59u);
    const std::uint32_t bits = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215/16777216.
    return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

Vec3 ParticleEffect::randomDirection() {
    // Uniform over the cone's cap of the unit sphere.
    const float cosSpread = cosSpread_;
    // Equal steps in the cosine cover equal areas of the sphere; a 60 degree spread draws cosTheta
    // between 0.5 and 1.
    const float cosTheta = 1.0f - random01() * (1.0f - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random01() * glm::two_pi<float>();
    return settings_.direction * cosTheta + (coneU_ * std::cos(phi) + coneV_ * std::sin(phi)) * sinTheta;
}

// At capacity the rest of the count is dropped, and no random numbers are drawn for it.
void ParticleEffect::spawn(int count) {
    for (int i = 0; i < count && particles_.size() < settings_.capacity; ++i) {
        particles_.push_back(Particle{emitterPosition_, settings_.startSize, settings_.startColor});
        motion_.push_back(Motion{randomDirection() * settings_.startSpeed, 0.0f});
    }
}

void ParticleEffect::play(Vec3 position) {
    emitterPosition_ = position;
    emitting_ = settings_.emissionRate > 0.0f;
    emitCarry_ = 0.0f;
    spawn(settings_.burstCount);
}

void ParticleEffect::stop() {
    emitting_ = false;
}

void ParticleEffect::clear() {
    emitting_ = false;
    particles_.clear();
    motion_.clear();
}

void ParticleEffect::update(float dt) {
    if (!(dt > 0.0f)) return;
    // After a removal i stays put, because the particle moved into the gap has not been aged yet.
    for (std::size_t i = 0; i < particles_.size();) {
        Motion& m = motion_[i];
        m.age += dt;
        if (m.age >= settings_.lifetime) {
            // Order does not matter to the renderer, so the last particle fills the gap.
            particles_[i] = particles_.back();
            motion_[i] = motion_.back();
            particles_.pop_back();
            motion_.pop_back();
            continue;
        }
        m.velocity += settings_.gravity * dt;
        particles_[i].position += m.velocity * dt;
        ++i;
    }
    shadesStale_ = true;
    if (emitting_) {
        // The fraction carries over: at 30 per second and dt 0.02, 0.6 spawns nothing, then 1.2
        // spawns one and leaves 0.2.
        emitCarry_ += settings_.emissionRate * dt;
        const int due = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        spawn(due);
    }
}

std::span<const Particle> ParticleEffect::particles() const {
    if (shadesStale_) {
        shadesStale_ = false;
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            const float t = motion_[i].age / settings_.lifetime;
            particles_[i].size = glm::mix(settings_.startSize, settings_.endSize, t);
            particles_[i].color = glm::mix(settings_.startColor, settings_.endColor, t);
        }
    }
    return particles_;
}

}  // namespace engine::fx
