// "3, 2, 1, Fight!" over the arena as a fight opens: a label on its own, counted in real time, that
// changes nothing in the fight (the fighters start apart, outside the enemy's chase range).
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"
#include "ui/Text.h"

namespace game {

class FightCountdown : public engine::Component {
  public:
    float beat = 0.7f;  // seconds per word

    void start() override;
    void update() override;

    static void reflect(engine::TypeBuilder<FightCountdown>& t);

  private:
    float elapsed_ = 0.f;
};

}  // namespace game
