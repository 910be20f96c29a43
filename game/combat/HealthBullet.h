// A strike volume: while it is live, a fighter's body entering it is pushed and takes a blow.
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class HealthBullet : public engine::Component {
public:
    void start() override;
    void onTriggerEnter(engine::Component& other) override;

    static void reflect(engine::TypeBuilder<HealthBullet>& t);

private:
    float damageOnPlayer = 10.f;
    float damageOnEnemy = 10.f;
};

}  // namespace game
