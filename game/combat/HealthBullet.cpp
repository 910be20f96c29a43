#include "combat/HealthBullet.h"

#include "Names.h"
#include "combat/CharacterController.h"
#include "combat/EnemyAi.h"
#include "combat/HealthScript.h"
#include "core/GameObject.h"
#include "physics/Rigidbody.h"

namespace game {
namespace {

// The pushes always point along the world's -Z, whatever the direction of the blow.
const engine::Vec3 kPushOnEnemy{0.f, 0.f, -3000000.f};
const engine::Vec3 kPushOnPlayer{0.f, 0.f, -100.f};

void strike(engine::GameObject& body, engine::Vec3 push, float damage) {
    if (auto* rb = body.getComponent<engine::physics::Rigidbody>()) rb->addForce(push);
    if (auto* health = body.getComponent<HealthScript>()) health->TakeDamage(damage);
}

}  // namespace

void HealthBullet::start() {
    // Copied once: the fighters publish their damage on their own first frames, before any
    // volume is first switched on.
    damageOnPlayer = static_cast<float>(EnemyAi::CurrentEnemyDamage);
    damageOnEnemy = static_cast<float>(CharacterController::CurrentCharacterDamage);
}

void HealthBullet::onTriggerEnter(engine::Component& other) {
    engine::GameObject& body = other.gameObject();
    if (body.compareTag(names::kEnemyTag)) strike(body, kPushOnEnemy, damageOnEnemy);
    if (body.compareTag(names::kPlayerTag)) {
        CharacterController* player = CharacterController::instance.get();
        if (player && !player->Shield_bool) strike(body, kPushOnPlayer, damageOnPlayer);
        if (player && player->Shield_bool) OnBlocked.invoke(body.getComponent<HealthScript>());
    }
}

void HealthBullet::reflect(engine::TypeBuilder<HealthBullet>& t) {
    t.field("damageOnPlayer", &HealthBullet::damageOnPlayer, engine::Access::Private);
    t.field("damageOnEnemy", &HealthBullet::damageOnEnemy, engine::Access::Private);
    t.field("OnBlocked", &HealthBullet::OnBlocked);
}

}  // namespace game
