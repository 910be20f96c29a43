/*
 * Registers the combat components, the enemy's state enum and the fighters' static members with
 * the engine's registry, each under a string name.
 */
#include "combat/CombatTypes.h"

#include "combat/CharacterController.h"
#include "combat/EnemyAi.h"
#include "combat/FightPresentation.h"
#include "combat/HealthBar.h"
#include "combat/HealthBullet.h"
#include "combat/HealthScript.h"
#include "combat/PlayerCamera.h"
#include "combat/ThirdPersonMovement.h"
#include "combat/TouchControlsLayout.h"
#include "reflect/Registry.h"

namespace game {

void registerCombatTypes() {
    using engine::Value;
    engine::Registry& r = engine::Registry::get();
    // Names and numbers pair up by position and repeat the values of Enemystates, so attack is 2
    // in both; a state added or renumbered there has to change here too.
    r.addEnum<EnemyAi::Enemystates>("Enemystates", {"idle", "chase", "attack", "dead"}, {0, 1, 2, 3});
    r.add<HealthScript>("HealthScript");
    r.add<HealthBar>("HealthBar");
    r.add<HealthBullet>("HealthBullet");
    r.add<CharacterController>("CharacterController");
    r.add<EnemyAi>("EnemyAi");
    r.add<PlayerCamera>("PlayerCamera");
    r.add<FightPresentation>("FightPresentation");
    r.add<ThirdPersonMovement>("ThirdPersonMovement");
    r.add<TouchControlsLayout>("TouchControlsLayout");

    r.addStatic("HealthScript.instance", [] { return Value::ofComponent(HealthScript::instance.handle()); });
    r.addStatic("CharacterController.instance",
                [] { return Value::ofComponent(CharacterController::instance.handle()); });
    // A function rather than a value: the damage is 0 until the fighter's start() copies
    // CharacterDamage into it, so a number taken at registration would go stale.
    r.addStatic("CharacterController.CurrentCharacterDamage",
                [] { return Value::ofInt(CharacterController::CurrentCharacterDamage); });
    r.addStatic("EnemyAi.instance", [] { return Value::ofComponent(EnemyAi::instance.handle()); });
    // Rewritten from DamageRate in start() and on every attack() call, so a changed rate shows
    // here from the next attack.
    r.addStatic("EnemyAi.CurrentEnemyDamage", [] { return Value::ofInt(EnemyAi::CurrentEnemyDamage); });
}

}  // namespace game
