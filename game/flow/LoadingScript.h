// The loading screen's timer: a fixed wait before the fight, whatever the player does.
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class LoadingScript : public engine::Component {
  public:
    static constexpr double kWaitSeconds = 10.0;

    void start() override;
    void loadLevel();

    static void reflect(engine::TypeBuilder<LoadingScript>& t);
};

}  // namespace game
