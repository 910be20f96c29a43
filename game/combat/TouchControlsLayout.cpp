#include "combat/TouchControlsLayout.h"

#include "core/GameObject.h"
#include "platform/Settings.h"
#include "ui/Button.h"
#include "ui/Joystick.h"

namespace game {

void TouchControlsLayout::reflect(engine::TypeBuilder<TouchControlsLayout>& t) {
    t.field("largeScale", &TouchControlsLayout::largeScale);
}

void TouchControlsLayout::onLoaded() {
    placed_.clear();
    for (engine::GameObject* child : gameObject().children()) {
        auto* e = child->getComponent<engine::ui::UiElement>();
        if (!e) continue;
        const bool grows =
            child->getComponent<engine::ui::Button>() || child->getComponent<engine::ui::Joystick>();
        placed_.push_back({e, e->anchorMin, e->anchorMax, e->offsetMin, e->offsetMax, grows});
    }
    applied_ = false;
    update();
}

void TouchControlsLayout::update() {
    const engine::Settings& s = engine::Settings::get();
    if (applied_ && s.leftHanded() == leftHanded_ && s.largeButtons() == large_) return;
    apply(s.leftHanded(), s.largeButtons());
}

void TouchControlsLayout::apply(bool leftHanded, bool large) {
    applied_ = true;
    leftHanded_ = leftHanded;
    large_ = large;
    for (const Placed& p : placed_) {
        engine::ui::UiElement* e = p.element.get();
        if (!e) continue;
        // Grown away from the corner it is anchored to, so neighbours keep their gaps.
        const float k = large && p.grows ? largeScale : 1.f;
        e->anchorMin = p.anchorMin;
        e->anchorMax = p.anchorMax;
        e->offsetMin = p.offsetMin * k;
        e->offsetMax = p.offsetMax * k;
        if (!leftHanded) continue;
        // Mirrored left to right: what sat a distance from the right edge sits as far from the left.
        e->anchorMin.x = 1.f - p.anchorMax.x;
        e->anchorMax.x = 1.f - p.anchorMin.x;
        e->offsetMin.x = -p.offsetMax.x * k;
        e->offsetMax.x = -p.offsetMin.x * k;
    }
}

}  // namespace game
