/*
 * Keeps one process-wide list of canvases: enabling adds a canvas, disabling removes it, and
 * enabledCanvases() hands out that same list by reference.
 */
#include "ui/Canvas.h"

#include "ui/LiveList.h"

namespace engine::ui {
namespace {
LiveList<Canvas>& live() {
    static LiveList<Canvas> list;
    return list;
}
}  // namespace

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sortOrder);
}

void Canvas::onEnable() {
    live().add(this);
}
void Canvas::onDisable() {
    live().remove(this);
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return live().items();
}

}  // namespace engine::ui
