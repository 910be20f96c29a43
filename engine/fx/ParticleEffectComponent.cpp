#include "fx/ParticleEffectComponent.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "fx/FxSystem.h"

namespace engine::fx {
namespace {

// Room for a few overlapping bursts (three quick triggers inside one lifetime) plus the
// stream, so replaying never needs more storage than the effect was built with.
constexpr int kOverlappingBursts = 4;
constexpr std::size_t kMaxCapacity = 4096;

bool sameShape(const ParticleSettings& a, const ParticleSettings& b) {
    return a.capacity == b.capacity && a.burstCount == b.burstCount && a.lifetime == b.lifetime &&
           a.startSpeed == b.startSpeed && a.spreadDegrees == b.spreadDegrees && a.gravity == b.gravity &&
           a.startSize == b.startSize && a.endSize == b.endSize && a.startColor == b.startColor &&
           a.endColor == b.endColor && a.emissionRate == b.emissionRate;
}

}  // namespace

ParticleSettings ParticleEffectComponent::settingsFromFields() const {
    ParticleSettings s;
    s.burstCount = std::max(burstCount, 0);
    s.lifetime = std::max(lifetime, 0.001f);
    s.emissionRate = std::max(emissionRate, 0.f);
    const double stream = std::ceil(static_cast<double>(s.emissionRate) * s.lifetime) + 1.0;
    const double wanted = static_cast<double>(s.burstCount) * kOverlappingBursts + stream;
    s.capacity = static_cast<std::size_t>(std::clamp(wanted, 1.0, static_cast<double>(kMaxCapacity)));
    s.startSpeed = startSpeed;
    s.direction = Vec3(0.f, 1.f, 0.f);
    s.spreadDegrees = spread;
    s.gravity = Vec3(0.f, -gravity, 0.f);
    s.startSize = startSize;
    s.endSize = endSize;
    s.startColor = Vec4(startColor, 1.f);
    s.endColor = Vec4(endColor, 0.f);
    // Each effect its own stream of numbers, the same on every run of the same scene.
    s.seed = handle().index;
    return s;
}

void ParticleEffectComponent::onLoaded() {
    // Storage for the scene's settings is made now, not at the first hit.
    effect_ = ParticleEffect(settingsFromFields());
}

void ParticleEffectComponent::Play() {
    if (!isActiveAndEnabled()) return;
    // Settings are read at play time, so a scene value or a console `set` takes effect at the
    // next burst; the storage is only rebuilt when they really changed.
    const ParticleSettings wanted = settingsFromFields();
    if (!sameShape(wanted, effect_.settings())) effect_ = ParticleEffect(wanted);
    effect_.play(gameObject().position());
    ++plays_;
    if (auto* system = world().system<FxSystem>()) {
        system->track(*this);
    } else if (!warnedNoSystem_) {
        warnedNoSystem_ = true;
        logf(LogLevel::Warning, "fx", "ParticleEffect on %s: the world has no effects system",
             gameObject().name().c_str());
    }
}

void ParticleEffectComponent::Stop() {
    effect_.stop();
}

void ParticleEffectComponent::onDisable() {
    // A hidden effect shows nothing, and must not pop back mid-flight when shown again.
    effect_.clear();
}

void ParticleEffectComponent::advance(float dt) {
    if (effect_.isEmitting()) effect_.setPosition(gameObject().position());
    effect_.update(dt);
}

void ParticleEffectComponent::reflect(TypeBuilder<ParticleEffectComponent>& t) {
    using C = ParticleEffectComponent;
    t.field("burstCount", &C::burstCount);
    t.field("lifetime", &C::lifetime);
    t.field("startSpeed", &C::startSpeed);
    t.field("spread", &C::spread);
    t.field("startSize", &C::startSize);
    t.field("endSize", &C::endSize);
    t.field("startColor", &C::startColor);
    t.field("endColor", &C::endColor);
    t.field("gravity", &C::gravity);
    t.field("emissionRate", &C::emissionRate);
    t.readOnly("plays", &C::plays, Access::Private);
    t.op("Play", &C::Play);
    t.op("Stop", &C::Stop);
}

void registerFxTypes() {
    if (typeInfoSlot<ParticleEffectComponent>()) return;
    Registry::get().add<ParticleEffectComponent>("ParticleEffect");
}

}  // namespace engine::fx
