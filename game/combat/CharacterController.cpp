#include "combat/CharacterController.h"

#include "Names.h"
#include "SceneSwitches.h"
#include "combat/HealthScript.h"
#include "core/World.h"
#include "level/GameManager.h"
#include "platform/Settings.h"

namespace game {
engine::Ref<CharacterController> CharacterController::instance;
std::int32_t CharacterController::CurrentCharacterDamage = 0;

void CharacterController::onLoaded() {
    instance = this;
}

void CharacterController::start() {
    CurrentCharacterDamage = CharacterDamage;
    _animator = gameObject().getComponent<engine::anim::AnimatorComponent>();
}

void CharacterController::trigger(const char* name) {
    if (auto* a = _animator.get()) a->setTrigger(name);
}

// The buttons do not check the shield or one another: the animation controller decides what plays.
void CharacterController::Punch1() {
    trigger(names::kPunch1Trigger);
}
void CharacterController::Punch2() {
    trigger(names::kPunch2Trigger);
}
void CharacterController::Combo() {
    trigger(names::kComboTrigger);
}

void CharacterController::ShieldButtonON() {
    Shield_bool = true;
    if (auto* a = _animator.get()) a->setBool(names::kShieldBool, true);
    // The shield and the punches exclude each other: the animation ends a punch still playing at
    // its next step (and its switch-off arrives then), but the volumes go off now, so that no
    // physics step in between lands a blow from under the shield.
    setActive(DamageCube, false);
    setActive(DamageCube2, false);
}

void CharacterController::ShieldButtonOFF() {
    Shield_bool = false;
    if (auto* a = _animator.get()) a->setBool(names::kShieldBool, false);
}

void CharacterController::ShieldPressed() {
    if (engine::Settings::get().shieldMode() == engine::Settings::ShieldMode::Toggle && Shield_bool)
        ShieldButtonOFF();
    else
        ShieldButtonON();
}

void CharacterController::ShieldReleased() {
    if (engine::Settings::get().shieldMode() != engine::Settings::ShieldMode::Toggle) ShieldButtonOFF();
}

void CharacterController::DamageCubeON() {
    setActive(DamageCube, true);
    setActive(DamageCube2, true);
}

void CharacterController::DamageCubeOFF() {
    if (HealthScript* health = HealthScript::instance.get())
        if (auto* a = health->animator.get()) a->setBool(names::kHitReactionBool, false);
    setActive(DamageCube, false);
    setActive(DamageCube2, false);
}

void CharacterController::dead() {
    // A fall after the fight was won, or a second one, decides nothing: no failure screen follows.
    GameManager* gm = GameManager::instance.get();
    decides_ = gm && gm->PlayerKnockedOut();
    startSequence(deadco());
    if (GameManager* gm = GameManager::instance.get())
        if (auto* cry = gm->AhhSound.get()) cry->Play();
}

engine::Task CharacterController::deadco() {
    trigger(names::kDeathTrigger);
    // The level goes on for two seconds: the enemy keeps attacking and the buttons still work.
    const bool decides = decides_;
    co_await engine::wait(2.0);
    GameManager* gm = GameManager::instance.get();
    // A player who left the fight (Home or Restart from the pause) during those two seconds is
    // already on the way to another scene: no failure screen, and above all no stopped time there.
    if (gm && decides && !world().loadPending()) {
        gm->levelFail();
        world().setTimeScale(0.f);
    }
}

void CharacterController::reflect(engine::TypeBuilder<CharacterController>& t) {
    t.field("_animator", &CharacterController::_animator, engine::Access::Private);
    t.field("Shield_bool", &CharacterController::Shield_bool);
    t.field("DamageCube", &CharacterController::DamageCube);
    t.field("DamageCube2", &CharacterController::DamageCube2);
    t.field("CharacterDamage", &CharacterController::CharacterDamage, engine::Access::Private);
    t.op("Punch1", &CharacterController::Punch1);
    t.op("Punch2", &CharacterController::Punch2);
    t.op("Combo", &CharacterController::Combo);
    t.op("ShieldButtonON", &CharacterController::ShieldButtonON);
    t.op("ShieldButtonOFF", &CharacterController::ShieldButtonOFF);
    t.op("ShieldPressed", &CharacterController::ShieldPressed);
    t.op("ShieldReleased", &CharacterController::ShieldReleased);
    t.op("DamageCubeON", &CharacterController::DamageCubeON);
    t.op("DamageCubeOFF", &CharacterController::DamageCubeOFF);
    t.op("dead", &CharacterController::dead);
}

}  // namespace game
