#include "combat/BotPlayer.h"

#include "Names.h"
#include "combat/CharacterController.h"
#include "combat/EnemyAi.h"
#include "combat/HealthScript.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "input/Input.h"

namespace game {
namespace {

constexpr float kPunchRange = 1.5f;  // inside this the fists reach the enemy's body
// The careful player's counter window within an enemy strike (which is live for 1 s): once the
// blocked strike has surely touched the shield, until the punch would outlast it.
constexpr float kShieldSettle = 0.1f;
constexpr float kCounterEnd = 0.55f;

void setAxes(float h, float v) {
    auto& input = engine::input::Input::get();
    input.setHardwareAxis(names::kMoveHorizontalAxis, h);
    input.setHardwareAxis(names::kMoveVerticalAxis, v);
}

}  // namespace

BotPlayer& BotPlayer::get() {
    static BotPlayer bot;
    return bot;
}

void BotPlayer::setEnabled(bool on, bool careful) {
    if (enabled_ && !on) {
        setAxes(0.f, 0.f);
        shield(false);
    }
    enabled_ = on;
    careful_ = on && careful;
}

void BotPlayer::shield(bool up) {
    if (up == shieldUp_) return;
    shieldUp_ = up;
    if (CharacterController* player = CharacterController::instance.get()) {
        if (up)
            player->ShieldButtonON();
        else
            player->ShieldButtonOFF();
    }
}

void BotPlayer::frameStart(float) {
    if (!enabled_) return;
    engine::World* world = engine::World::current();
    CharacterController* player = CharacterController::instance.get();
    EnemyAi* enemy = EnemyAi::instance.get();
    if (!world || !player || !enemy || !player->gameObject().activeInHierarchy() || !enemy->enabled()) {
        setAxes(0.f, 0.f);
        shieldUp_ = false;
        return;
    }
    engine::Vec3 to = enemy->gameObject().position() - player->gameObject().position();
    to.y = 0.f;
    float distance = glm::length(to);
    cooldown_ -= world->deltaTime();
    bool counter = true;  // whether a punch now is safe
    if (careful_) {
        const engine::GameObject* reach = enemy->DamageCube2.get();
        const bool live = reach && reach->activeInHierarchy();
        strikeLive_ = live ? strikeLive_ + world->deltaTime() : 0.f;
        // Shield up while no strike is live (the next one starts the moment the enemy is in range)
        // and again shortly before a live one ends; down in between, to hit back.
        counter = live && strikeLive_ > kShieldSettle && strikeLive_ < kCounterEnd;
        shield(!counter);
    }
    if (distance > kPunchRange) {
        // Turn the wanted direction into stick values relative to the camera, as a player would.
        engine::Vec3 forward(0, 0, 1), right(1, 0, 0);
        if (engine::GameObject* cam = world->findByTag(names::kMainCameraTag)) {
            forward = cam->forward();
            right = cam->right();
            forward.y = right.y = 0.f;
            if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
            if (glm::length(right) > 1e-4f) right = glm::normalize(right);
        }
        engine::Vec3 dir = to / distance;
        setAxes(glm::dot(dir, right), glm::dot(dir, forward));
        return;
    }
    // Close enough: face the enemy with a nudge of the stick, then punch.
    engine::Vec3 dir = to / std::max(distance, 1e-3f);
    setAxes(0.f, 0.f);
    player->gameObject().setRotation(engine::lookRotation(dir));
    if (cooldown_ > 0.f || !counter) return;
    float pick = engine::Random::value();
    if (pick < 0.45f)
        player->Punch1();
    else if (pick < 0.9f)
        player->Punch2();
    else
        player->Combo();
    cooldown_ = engine::Random::range(0.55f, 0.8f);
}

}  // namespace game
