/*
 * Feeds two named input axes from one on-screen control while it is enabled, and drops a drag in
 * progress when it is disabled.
 */
#include "ui/AxisControl.h"

#include "input/Input.h"

namespace engine::ui {

void AxisControl::onEnable() {
    auto& input = input::Input::get();
    registeredX_ = horizontalAxis;
    registeredY_ = verticalAxis;
    input.registerControl(registeredX_, this, 0);
    input.registerControl(registeredY_, this, 1);
}

void AxisControl::onDisable() {
    input::Input::get().unregisterControl(this);
    endDrag();
}

void AxisControl::onDestroy() {
    input::Input::get().unregisterControl(this);
}

// Index 0 reads x and anything else y, matching the indices given in onEnable().
float AxisControl::axisValue(int which) const {
    Vec2 v = value();
    return which == 0 ? v.x : v.y;
}

}  // namespace engine::ui
