/*
 * Turns drag movement into one axis value per frame. dragBy() adds to a pending sum, latchFrame()
 * turns that sum into the frame's output, and value() returns it times the sensitivity unless the
 * scripted value, shared by all look areas, is non-zero.
 */
#include "ui/LookArea.h"

#include "ui/LiveList.h"

namespace engine::ui {
namespace {
Vec2 gScripted{0.f};
constexpr float kFaintAlpha = 0.04f;
LiveList<LookArea>& live() {
    static LiveList<LookArea> list;
    return list;
}
}  // namespace

void LookArea::reflect(TypeBuilder<LookArea>& t) {
    reflectAxes(t);
    t.field("sensitivity", &LookArea::sensitivity);
}

void LookArea::setScripted(Vec2 value) {
    gScripted = value;
}
Vec2 LookArea::scripted() {
    return gScripted;
}
const std::vector<LookArea*>& LookArea::enabledAreas() {
    return live().items();
}

void LookArea::onEnable() {
    AxisControl::onEnable();
    live().add(this);
}

void LookArea::onDisable() {
    AxisControl::onDisable();
    live().remove(this);
}

void LookArea::dragBy(Vec2 windowDelta) {
    float scale = layoutScale() > 0.f ? layoutScale() : 1.f;
    // At scale 2, a delta of (10, -20) adds (5, 10).
    pending_ += Vec2(windowDelta.x, -windowDelta.y) / scale;
}

void LookArea::latchFrame() {
    frameDelta_ = pending_;
    pending_ = Vec2(0.f);
}

Vec2 LookArea::value() const {
    return gScripted != Vec2(0.f) ? gScripted : frameDelta_ * sensitivity;
}

void LookArea::endDrag() {
    pending_ = Vec2(0.f);
    // The latched part goes too, or value() would repeat the last movement until the next
    // latchFrame().
    frameDelta_ = Vec2(0.f);
}

void LookArea::paint(render::UiPainter& painter) const {
    if (alpha <= 0.f) return;
    painter.rect(rect().min, rect().max, Vec4(color, alpha * kFaintAlpha), 0.f);
}

}  // namespace engine::ui
