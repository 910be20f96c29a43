// Walks and turns a player fighter from the movement axes, relative to the main camera, through
// its rigid body; drives the running parameter. No game code calls it.
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class ThirdPersonMovement : public engine::Component {
  public:
    float moveSpeed = 4.f;    // units per second at full stick
    float turnSpeed = 720.f;  // degrees per second
    float deadZone = 0.1f;

    void fixedUpdate() override;

    static void reflect(engine::TypeBuilder<ThirdPersonMovement>& t);
};

}  // namespace game
