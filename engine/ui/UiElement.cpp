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
    return std::max(0.f, std::min(windowSize.x / kReferenceWidth, windowSize.y / kReferenceHeight));
}

void UiElement::layout(const UiRect& parent, float scale) {
    Vec2 size = parent.size();
    rect_.min = parent.min + Vec2(anchorMin) * size + Vec2(offsetMin) * scale;
    rect_.max = parent.min + Vec2(anchorMax) * size + Vec2(offsetMax) * scale;
    scale_ = scale;
}

}  // namespace engine::ui
