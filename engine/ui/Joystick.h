// The on-screen movement stick. A pointer dragging inside it moves the knob (clamped to the ring);
// a scripted value (the console's `joystick X Y`) overrides every joystick until it is changed back
// to 0 0, and it outlives scene loads.
#pragma once

#include "input/Input.h"
#include "reflect/Registry.h"
#include "ui/AxisControl.h"

namespace engine::ui {

class Joystick : public AxisControl {
  public:
    Joystick() : AxisControl(input::kMoveXAxis, input::kMoveYAxis) {}

    static void reflect(TypeBuilder<Joystick>& t);
    static void setScripted(Vec2 value);
    static Vec2 scripted();

    // The knob follows a pointer at `windowPos`: -1..1 each way, y up, at most 1 long.
    void dragTo(Vec2 windowPos);
    Vec2 dragValue() const { return drag_; }
    Vec2 value() const override;
    void endDrag() override { drag_ = Vec2(0.f); }

    void paint(render::UiPainter& painter) const override;

  private:
    Vec2 drag_{0.f};
};

}  // namespace engine::ui
