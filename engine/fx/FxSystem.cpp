#include "fx/FxSystem.h"

#include "fx/ParticleEffectComponent.h"

namespace engine::fx {
namespace {

// Live effects at once before the list has to grow: a burst on every character and a few more.
constexpr std::size_t kExpectedLiveEffects = 64;

ParticleEffectComponent* resolveEffect(Handle h) {
    // Handles of components hold the Component base.
    return static_cast<ParticleEffectComponent*>(static_cast<Component*>(HandleTable::resolve(h)));
}

}  // namespace

FxSystem::FxSystem() {
    live_.reserve(kExpectedLiveEffects);
}

void FxSystem::track(ParticleEffectComponent& effect) {
    if (effect.tracked_) return;
    effect.tracked_ = true;
    live_.push_back(effect.handle());
}

void FxSystem::animate(float dt) {
    // Paused: particles hang where they are.
    if (!(dt > 0.f)) return;
    std::size_t kept = 0;
    for (Handle h : live_) {
        ParticleEffectComponent* effect = resolveEffect(h);
        if (!effect) continue;
        effect->advance(dt);
        if (!effect->isPlaying()) {
            effect->tracked_ = false;
            continue;
        }
        live_[kept++] = h;
    }
    live_.resize(kept);
}

void FxSystem::collect(std::vector<ParticleView>& out) const {
    out.clear();
    for (Handle h : live_) {
        const ParticleEffectComponent* effect = resolveEffect(h);
        if (!effect || !effect->isActiveAndEnabled()) continue;
        const auto particles = effect->effect().particles();
        out.insert(out.end(), particles.begin(), particles.end());
    }
}

}  // namespace engine::fx
