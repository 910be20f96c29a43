/*
 * Keeps one process-wide switch, off at start, for whether touch placements are used; the
 * placements themselves are fields of each component, registered for reflection.
 */
#include "ui/TouchLayout.h"

namespace engine::ui {
namespace {
bool gUsed = false;
}  // namespace

void TouchLayout::reflect(TypeBuilder<TouchLayout>& t) {
    t.field("anchorMin", &TouchLayout::anchorMin);
    t.field("anchorMax", &TouchLayout::anchorMax);
    t.field("offsetMin", &TouchLayout::offsetMin);
    t.field("offsetMax", &TouchLayout::offsetMax);
}

void TouchLayout::setUsed(bool used) {
    gUsed = used;
}

bool TouchLayout::used() {
    return gUsed;
}

}  // namespace engine::ui
