/*
 * Computes an element's window rectangle from its parent's, so a parent has to be placed before
 * its children. layout() passes the element's own anchors and offsets to layoutAt(), which
 * overwrites the rect and scale; growTo() therefore has to be repeated after each layout.
 */
#include "ui/UiElement.h"

#include <algorithm>

namespace engine::ui {

void UiElement::reflect(TypeBuilder<UiElement>& t) {
    t.field("anchorMin", &UiElement::anchorMin);
    t.field("anchorMax", &UiElement::anchorMax);
    t.field("offsetMin", &UiElement::offsetMin);
    t.field("offsetMax", &UiElement::offsetMax);
    t.field("color", &UiElement::color);
    t.field("alpha", &UiElement::alpha);
    t.field("blocksPointer", &UiElement::blocksPointer);
    t.field("painted", &UiElement::painted);
}

float UiElement::scaleFor(Vec2 windowSize) {
    // The tighter axis decides: 1920x720 gives min(1.5, 1) = 1.
    return std::max(0.f, std::min(windowSize.x / kReferenceWidth, windowSize.y / kReferenceHeight));
}

namespace {
float gMinControlSize = 0.f;
}  // namespace

void UiElement::setMinControlSize(float pixels) {
    gMinControlSize = std::max(0.f, pixels);
}

float UiElement::minControlSize() {
    return gMinControlSize;
}

void UiElement::growTo(Vec2 size) {
    // Half the missing size goes to each side: 30 wide grown to 50 moves both edges by 10. An axis
    // already large enough stays as it is.
    const Vec2 grow = glm::max(size - rect_.size(), Vec2(0.f)) * 0.5f;
    rect_.min -= grow;
    rect_.max += grow;
}

void UiElement::layout(const UiRect& parent, float scale) {
    layoutAt(parent, scale, anchorMin, anchorMax, offsetMin, offsetMax);
}

void UiElement::layoutAt(const UiRect& parent, float scale, Vec3 aMin, Vec3 aMax, Vec3 oMin, Vec3 oMax) {
    Vec2 size = parent.size();
    rect_.min = parent.min + Vec2(aMin) * size + Vec2(oMin) * scale;
    rect_.max = parent.min + Vec2(aMax) * size + Vec2(oMax) * scale;
    scale_ = scale;
}

}  // namespace engine::ui
