// A screen rectangle in window pixels, origin at the top left, y down.
#pragma once

#include "core/Math.h"

namespace engine::ui {

struct UiRect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace engine::ui
