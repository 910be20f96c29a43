/*
 * Turns each blow dealt to a fighter into effects, lost hit points and events. A strike volume
 * calls TakeDamage, which picks the effects by the body's tag, subtracts the damage and raises
 * OnDamage, then OnDeath through _Die when nothing is left. Enemy and player share this component,
 * so the tag alone separates their paths. start must run first, since it fills the hit points and
 * finds the components used later.
 */
#include "combat/HealthScript.h"

#include "Names.h"
#include "combat/CharacterController.h"
#include "combat/EnemyAi.h"
#include "core/GameObject.h"
#include "core/World.h"

namespace game {
namespace {

// Moves an effect to where the blow landed (when that is known), shows it and plays it.
void showEffect(engine::fx::ParticleEffectComponent* effect, const engine::Ref<engine::GameObject>& at) {
    // With no known place the effect plays where it already stands.
    if (!effect) return;
    if (engine::GameObject* place = at.get()) effect->gameObject().setPosition(place->position());
    effect->gameObject().setActive(true);
    effect->Play();
}

}  // namespace

engine::Ref<HealthScript> HealthScript::instance;

// Overwrites HitPoints, PunchAudio, animator and agent, so values set for them beforehand do not
// last.
void HealthScript::start() {
    PunchAudio = gameObject().getComponent<engine::audio::SoundSource>();
    instance = this;
    HitPoints = MaxHitPoints;
    animator = gameObject().getComponent<engine::anim::AnimatorComponent>();
    agent = gameObject().getComponent<engine::nav::NavAgent>();
}

// With 100 hit points and blows of 10, the tenth leaves 0 and raises OnDeath, an eleventh leaves
// -10 and raises it again, and a twelfth returns at once.
void HealthScript::TakeDamage(float damage) {
    // Below zero a fighter is past its second death: nothing more happens to it.
    if (HitPoints < 0.f) return;
    engine::GameObject& self = gameObject();
    if (self.compareTag(names::kEnemyTag)) {
        startSequence(DamageEnemyAnimation());
        EnemyAi* enemy = EnemyAi::instance.get();
        showEffect(HitParticles0.get(), enemy ? enemy->DamageCube2 : engine::Ref<engine::GameObject>());
        if (auto* s = PunchAudio.get()) s->Play();
    }
    if (self.compareTag(names::kPlayerTag)) {
        CharacterController* player = CharacterController::instance.get();
        showEffect(HitParticles2.get(), player ? player->DamageCube : engine::Ref<engine::GameObject>());
    }
    HitPoints -= damage;
    // Raised after the subtraction because listeners such as the health bar read HitPoints from
    // this component.
    OnDamage.invoke(this);
    if (HitPoints <= 0.f) _Die();
    if (HitPoints >= 0.f && self.compareTag(names::kEnemyTag)) {
        // A hit turns a surviving enemy toward the player at once, whatever it was doing.
        engine::GameObject* player = world().findByTag(names::kPlayerTag);
        if (auto* a = agent.get(); a && player) a->setDestination(player->position());
    }
}

void HealthScript::Punch() {
    if (auto* s = PunchAudio.get()) s->Play();
}

// Changes no state itself; what a death leads to is up to the listeners.
void HealthScript::_Die() {
    OnDeath.invoke(this);
}

engine::Task HealthScript::DamageEnemyAnimation() {
    if (auto* a = animator.get()) a->setBool(names::kHitReactionBool, true);
    if (auto* p = HitParticles0.get()) p->Stop();
    co_await engine::wait(1.0);
    // Fetched again because the animator may have gone during the one-second wait.
    if (auto* a = animator.get()) a->setBool(names::kHitReactionBool, false);
}

void HealthScript::reflect(engine::TypeBuilder<HealthScript>& t) {
    t.field("animator", &HealthScript::animator);
    t.field("HitParticles2", &HealthScript::HitParticles2);
    t.field("HitParticles0", &HealthScript::HitParticles0);
    t.field("PunchAudio", &HealthScript::PunchAudio);
    t.field("agent", &HealthScript::agent, engine::Access::Private);
    t.field("HitPoints", &HealthScript::HitPoints);
    t.field("MaxHitPoints", &HealthScript::MaxHitPoints);
    t.field("OnDamage", &HealthScript::OnDamage);
    t.field("OnDeath", &HealthScript::OnDeath);
    t.op("TakeDamage", &HealthScript::TakeDamage);
    t.op("Punch", &HealthScript::Punch);
}

}  // namespace game
