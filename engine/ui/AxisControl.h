// An on-screen control that feeds two named input axes (x and y) while it is enabled.
#pragma once

#include <string>

#include "input/AxisSource.h"
#include "ui/UiElement.h"

namespace engine::ui {

class AxisControl : public UiElement, public input::AxisSource {
  public:
    std::string horizontalAxis;
    std::string verticalAxis;

    // The fields every axis control shares, for the reflect() of each concrete type.
    template <class T>
    static void reflectAxes(TypeBuilder<T>& t) {
        t.template field<std::string>("horizontalAxis", &T::horizontalAxis);
        t.template field<std::string>("verticalAxis", &T::verticalAxis);
    }

    // The axes are registered under the names they have when the control is enabled.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // x right, y up, what the game reads from the two axes.
    virtual Vec2 value() const = 0;
    float axisValue(int which) const override;

  protected:
    AxisControl(std::string horizontal, std::string vertical)
        : horizontalAxis(std::move(horizontal)), verticalAxis(std::move(vertical)) {}
    // Drops whatever the pointer was doing (released, disabled).
    virtual void endDrag() = 0;

  private:
    std::string registeredX_, registeredY_;
};

}  // namespace engine::ui
