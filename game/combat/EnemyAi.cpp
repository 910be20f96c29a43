#include "combat/EnemyAi.h"

#include "Names.h"
#include "SceneSwitches.h"
#include "core/World.h"
#include "level/GameManager.h"
#include "physics/Collider.h"

namespace game {
engine::Ref<EnemyAi> EnemyAi::instance;
std::int32_t EnemyAi::CurrentEnemyDamage = 0;

void EnemyAi::start() {
    CurrentEnemyDamage = DamageRate;
    instance = this;
    Animator = gameObject().getComponent<engine::anim::AnimatorComponent>();
}

void EnemyAi::update() {
    if (death) {
        dead();
        CurrentState = Enemystates::dead;
    }
    engine::GameObject* player = world().findByTag(names::kPlayerTag);
    if (!player) return;
    FaceTowardCharacter();
    switch (CurrentState) {
        case Enemystates::idle:
            idle();
            break;
        case Enemystates::chase:
            chase();
            break;
        case Enemystates::attack:
            attack();
            break;
        case Enemystates::dead:
            dead();
            break;
    }
    // The distance measured now chooses the state whose action runs next frame; nothing here
    // goes back to idle, so a player out of range leaves the state as it was.
    _distance = glm::distance(player->position(), gameObject().position());
    if (_distance <= FollowRange) CurrentState = Enemystates::chase;
    if (_distance <= _attackDistance) CurrentState = Enemystates::attack;
}

void EnemyAi::FaceTowardCharacter() {
    engine::GameObject* player = world().findByTag(names::kPlayerTag);
    if (!player) return;
    engine::Vec3 direction = player->position() - gameObject().position();
    float len = glm::length(direction);
    if (len <= 0.f) return;
    direction /= len;
    engine::Vec3 flat(direction.x, 0.f, direction.z);
    if (glm::length(flat) < 1e-6f) return;  // straight above: no way to face it
    engine::Quat look = engine::lookRotation(flat, engine::Vec3(0, 1, 0));
    gameObject().setRotation(engine::slerpClamped(gameObject().rotation(), look, 5.f * world().deltaTime()));
}

void EnemyAi::idle() {
    if (auto* a = agent.get(); a && glm::length(a->velocity()) == 0.f)
        if (auto* anim = Animator.get()) anim->setBool(names::kRunningBool, false);
}

void EnemyAi::chase() {
    if (_distance > FollowRange) return;
    if (auto* anim = Animator.get()) anim->setBool(names::kRunningBool, true);
    engine::GameObject* player = world().findByTag(names::kPlayerTag);
    if (auto* a = agent.get(); a && player) a->setDestination(player->position());
}

void EnemyAi::attack() {
    CurrentEnemyDamage = DamageRate;
    if (auto* anim = Animator.get()) anim->setBool(names::kRunningBool, false);
    if (_distance > _attackDistance) return;
    // A strike starts only once the previous one has switched the volumes off: overlapping
    // strikes would switch them on and off again within one frame, physics would never see them
    // on anew, and a player standing close would be hit only once. So every strike is on for its
    // second, off, and on again at the next attack frame, a fresh entry each time. While time
    // stands still the waiting strike holds, and nothing piles up.
    if (!striking_) startSequence(DamageCubeco());
    FaceTowardCharacter();
    if (auto* anim = Animator.get()) {
        anim->setTrigger(names::kAttack1Trigger);
        anim->setTrigger(names::kAttack2Trigger);
        anim->setTrigger(names::kAttack3Trigger);
    }
}

engine::Task EnemyAi::DamageCubeco() {
    striking_ = true;
    setActive(DamageCube, true);
    setActive(DamageCube2, true);
    // The animation plays one strike per sequence: it starts with the volumes, and its clip
    // decides when the fist or foot reaches the player within their second. One not begun by
    // then (the enemy was reeling from a blow) is not thrown.
    if (auto* anim = Animator.get()) {
        anim->setBool(names::kStrikingBool, true);
        anim->setTrigger(names::kStrikeTrigger);
    }
    co_await engine::wait(1.0);
    setActive(DamageCube, false);
    setActive(DamageCube2, false);
    if (auto* anim = Animator.get()) {
        anim->setBool(names::kStrikingBool, false);
        anim->resetTrigger(names::kStrikeTrigger);
    }
    striking_ = false;
}

void EnemyAi::dead() {
    death = true;
    // The first knockout decides the fight: the level manager completes the level once, and only
    // when the player did not fall first or in the same frame.
    if (GameManager* gm = GameManager::instance.get()) gm->EnemyKnockedOut();
    startSequence(deadco());
}

engine::Task EnemyAi::deadco() {
    if (auto* anim = Animator.get()) anim->setTrigger(names::kDeathTrigger);
    // Disabled at once, so the per-frame step does not call dead a second time.
    setEnabled(false);
    if (auto* body = gameObject().getComponent<engine::physics::Collider>()) body->setEnabled(false);
    co_await engine::wait(5.0);
    world().destroy(&gameObject());
}

void EnemyAi::reflect(engine::TypeBuilder<EnemyAi>& t) {
    t.field("DamageCube", &EnemyAi::DamageCube);
    t.field("DamageCube2", &EnemyAi::DamageCube2);
    t.field("Animator", &EnemyAi::Animator, engine::Access::Private);
    t.field("death", &EnemyAi::death, engine::Access::Private);
    t.field("FollowRange", &EnemyAi::FollowRange);
    t.field("_attackDistance", &EnemyAi::_attackDistance, engine::Access::Private);
    t.field("agent", &EnemyAi::agent);
    t.field("CurrentState", &EnemyAi::CurrentState);
    t.field("_distance", &EnemyAi::_distance, engine::Access::Private);
    t.field("DamageRate", &EnemyAi::DamageRate, engine::Access::Private);
    t.op("dead", &EnemyAi::dead);
}

}  // namespace game
