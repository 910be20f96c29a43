// Something on screen that drives named axes (the movement stick, the look area). A source may feed
// several axes; `which` is the number it gave when it registered for that name.
#pragma once

namespace engine::input {

class AxisSource {
  public:
    virtual ~AxisSource() = default;
    virtual float axisValue(int which) const = 0;
};

}  // namespace engine::input
