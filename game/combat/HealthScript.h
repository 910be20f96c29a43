// A fighter's hit points: takes the blows that strike volumes deliver, shows the hit effects and
// raises OnDamage after every hit and OnDeath when the hit points run out.
#pragma once

#include "anim/AnimatorComponent.h"
#include "audio/SoundSource.h"
#include "combat/HealthEvents.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "fx/ParticleEffectComponent.h"
#include "nav/NavAgent.h"
#include "reflect/Registry.h"

namespace game {

class HealthScript : public engine::Component {
  public:
    // The health component whose first frame ran last (one of the two fighters).
    static engine::Ref<HealthScript> instance;

    engine::Ref<engine::anim::AnimatorComponent> animator;
    engine::Ref<engine::fx::ParticleEffectComponent> HitParticles2;  // shown when the player is hit
    engine::Ref<engine::fx::ParticleEffectComponent> HitParticles0;  // shown when the enemy is hit
    engine::Ref<engine::audio::SoundSource> PunchAudio;
    float HitPoints = 100.f;
    float MaxHitPoints = 100.f;
    HealthEvents OnDamage;
    HealthEvents OnDeath;

    void start() override;
    void TakeDamage(float damage);
    void Punch();

    static void reflect(engine::TypeBuilder<HealthScript>& t);

  private:
    void _Die();
    engine::Task DamageEnemyAnimation();

    engine::Ref<engine::nav::NavAgent> agent;
};

}  // namespace game
