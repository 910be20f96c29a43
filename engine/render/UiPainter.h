// 2D drawing for the game's UI, in window pixels with the origin at the top left.
#pragma once

#include <string_view>

#include "core/Math.h"

namespace engine::render {

class UiPainter {
  public:
    virtual ~UiPainter() = default;
    virtual void rect(Vec2 min, Vec2 max, Vec4 color, float rounding = 0) = 0;
    virtual void rectOutline(Vec2 min, Vec2 max, Vec4 color, float rounding, float thickness) = 0;
    virtual void circle(Vec2 centre, float radius, Vec4 color) = 0;
    virtual void circleOutline(Vec2 centre, float radius, Vec4 color, float thickness) = 0;
    // Anchored at the top left of the first line; '\n' starts a new line.
    virtual void text(Vec2 pos, float pixelSize, Vec4 color, std::string_view text) = 0;
    virtual Vec2 textSize(float pixelSize, std::string_view text) = 0;
};

}  // namespace engine::render
