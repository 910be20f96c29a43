// A drag area for the camera: it outputs how far the finger moved since the last frame (reference
// pixels times `sensitivity`), so a finger held still reads 0. A scripted value (the console's
// `look X Y`) overrides it until changed. Dragging up reads positive on the vertical axis.
#pragma once

#include <vector>

#include "input/Input.h"
#include "reflect/Registry.h"
#include "ui/AxisControl.h"

namespace engine::ui {

class LookArea : public AxisControl {
  public:
    LookArea() : AxisControl(input::kLookXAxis, input::kLookYAxis) {}

    float sensitivity = 0.1f;

    static void reflect(TypeBuilder<LookArea>& t);
    static void setScripted(Vec2 value);
    static Vec2 scripted();
    // Every enabled look area of every world, for the UI system's frame start.
    static const std::vector<LookArea*>& enabledAreas();

    void onEnable() override;
    void onDisable() override;

    // A pointer moved by `windowDelta` window pixels while dragging here.
    void dragBy(Vec2 windowDelta);
    // Start of a frame: the movement gathered since the last one becomes this frame's output.
    void latchFrame();
    Vec2 value() const override;
    void endDrag() override;

    void paint(render::UiPainter& painter) const override;

  private:
    Vec2 pending_{0.f};     // reference pixels, y up
    Vec2 frameDelta_{0.f};  // reference pixels, y up
};

}  // namespace engine::ui
