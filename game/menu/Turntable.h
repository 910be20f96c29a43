// Slowly spins the fighter on show in the menu about its vertical axis.
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class Turntable : public engine::Component {
  public:
    float degreesPerSecond = 25.f;

    void update() override;

    static void reflect(engine::TypeBuilder<Turntable>& t);
};

}  // namespace game
