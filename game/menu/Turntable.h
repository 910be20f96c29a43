// Turns the fighter on show in the menu about its vertical axis: a full spin, or, with swingDegrees
// set, a sway to either side of the way it was placed, so that its face stays towards the camera.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Registry.h"

namespace game {

class Turntable : public engine::Component {
  public:
    float degreesPerSecond = 25.f;  // the fastest turn
    float swingDegrees = 0.f;       // 0: spin all the way round

    void onLoaded() override;
    void update() override;

    static void reflect(engine::TypeBuilder<Turntable>& t);

  private:
    engine::Quat placed_{1.f, 0.f, 0.f, 0.f};
    float elapsed_ = 0.f;
};

}  // namespace game
