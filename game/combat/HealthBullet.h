// A strike volume: while it is live, a fighter's body entering it is pushed and takes a blow.
#pragma once

#include "combat/HealthEvents.h"
#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class HealthBullet : public engine::Component {
  public:
    void start() override;
    void onTriggerEnter(engine::Component& other) override;

    // Raised with the player's health when the shield stopped a blow (for the block effect only).
    HealthEvents OnBlocked;

    static void reflect(engine::TypeBuilder<HealthBullet>& t);

  private:
    float damageOnPlayer = 10.f;
    float damageOnEnemy = 10.f;
};

}  // namespace game
