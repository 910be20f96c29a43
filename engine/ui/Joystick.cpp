#include "ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "ui/Text.h"

namespace engine::ui {
namespace {
Vec2 gScripted{0.f};
constexpr float kKnobShare = 0.4f;  // knob radius as a share of the ring's
}  // namespace

void Joystick::reflect(TypeBuilder<Joystick>& t) {
    reflectAxes(t);
}

void Joystick::setScripted(Vec2 value) {
    gScripted = value;
}
Vec2 Joystick::scripted() {
    return gScripted;
}

void Joystick::dragTo(Vec2 windowPos) {
    Vec2 size = rect().size();
    float radius = 0.5f * std::min(size.x, size.y);
    if (radius <= 0.f) {
        drag_ = Vec2(0.f);
        return;
    }
    Vec2 d = (windowPos - rect().centre()) / radius;
    d.y = -d.y;  // screen y grows downwards; dragging up means forwards
    float len = glm::length(d);
    drag_ = len > 1.f ? d / len : d;
}

Vec2 Joystick::value() const {
    return gScripted != Vec2(0.f) ? gScripted : drag_;
}

void Joystick::paint(render::UiPainter& painter) const {
    if (alpha <= 0.f) return;
    Vec2 size = rect().size();
    float radius = 0.5f * std::min(size.x, size.y);
    Vec2 centre = rect().centre();
    Vec2 v = value();
    float knob = radius * kKnobShare;
    const float line = std::max(2.f, 4.f * layoutScale());
    const float edge = std::max(1.f, std::round(0.5f * line));
    const Vec4 ring(color, alpha * 0.6f);
    // Edged as the texts are, stronger than the control itself: a light ring and knob alone melt
    // into ice or sand under them.
    const Vec4 rim = rimColor(Vec4(color, std::min(1.f, 1.5f * alpha)));
    painter.circleOutline(centre, radius + 0.5f * (line + edge), rim, edge);
    painter.circleOutline(centre, radius - 0.5f * (line + edge), rim, edge);
    painter.circleOutline(centre, radius, ring, line);
    const Vec2 at = centre + Vec2(v.x, -v.y) * (radius - knob);
    painter.circleOutline(at, knob + 0.5f * edge, rim, edge);
    painter.circle(at, knob, rgba());
}

}  // namespace engine::ui
