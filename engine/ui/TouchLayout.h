// Where an element goes on a touch screen, in place of its own anchors and offsets: a layout made
// for a mouse packs rows closer than a thumb can tell apart, and a screen may give a finger other
// rows and columns without changing what a mouse sees. Only the object's first element moves; its
// children follow it as ever.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Registry.h"

namespace engine::ui {

class TouchLayout : public Component {
  public:
    Vec3 anchorMin{0.f, 0.f, 0.f};
    Vec3 anchorMax{1.f, 1.f, 0.f};
    Vec3 offsetMin{0.f};
    Vec3 offsetMax{0.f};

    static void reflect(TypeBuilder<TouchLayout>& t);
    // Whether the touch placements are used (a touch screen's front end turns them on).
    static void setUsed(bool used);
    static bool used();
};

}  // namespace engine::ui
