// The player's fighter: attack and shield buttons become animation commands, the attack
// animations switch the strike volumes, and its death fails the level.
#pragma once

#include <cstdint>

#include "anim/AnimatorComponent.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"

namespace game {

class CharacterController : public engine::Component {
  public:
    // The fighter component loaded last: the active fighter.
    static engine::Ref<CharacterController> instance;
    static std::int32_t CurrentCharacterDamage;

    bool Shield_bool = false;
    engine::Ref<engine::GameObject> DamageCube;
    engine::Ref<engine::GameObject> DamageCube2;

    void onLoaded() override;
    void start() override;

    void Punch1();
    void Punch2();
    void Combo();
    void ShieldButtonON();
    void ShieldButtonOFF();
    // The player's shield button (or key, or pad button) going down and up: held while held, or,
    // for a player who cannot keep a button down, each press turns the shield on or off.
    void ShieldPressed();
    void ShieldReleased();
    void DamageCubeON();
    void DamageCubeOFF();
    void dead();

    static void reflect(engine::TypeBuilder<CharacterController>& t);

  private:
    engine::Task deadco();
    void trigger(const char* name);

    engine::Ref<engine::anim::AnimatorComponent> _animator;
    std::int32_t CharacterDamage = 20;
    bool decides_ = false;  // the last fall decided the fight: its failure screen follows
};

}  // namespace game
