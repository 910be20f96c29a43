/*
 * Paints a rectangle or circle in proportion to a fill amount, which setFillAmount() holds within
 * 0..1 so the painted part never outgrows the element's rect.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::reflect(TypeBuilder<Image>& t) {
    t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    t.field("fillHorizontal", &Image::fillHorizontal);
    t.field("rounding", &Image::rounding);
    t.field("shape", &Image::shape);
}

void Image::setFillAmount(float amount) {
    // NaN is tested first because std::clamp would let it through: its comparisons with NaN are
    // all false.
    fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

UiRect Image::filledRect() const {
    UiRect r = rect();
    if (fillHorizontal)
        r.max.x = r.min.x + r.size().x * fillAmount_;
    else
        r.min.y = r.max.y - r.size().y * fillAmount_;
    return r;
}

void Image::paint(render::UiPainter& painter) const {
    if (fillAmount_ <= 0.f || alpha <= 0.f) return;
    if (shape == ImageShape::Circle) {
        // A round image grows from its centre as it fills.
        Vec2 size = rect().size();
        painter.circle(rect().centre(), 0.5f * std::min(size.x, size.y) * fillAmount_, rgba());
        return;
    }
    UiRect r = filledRect();
    painter.rect(r.min, r.max, rgba(), rounding * layoutScale());
}

}  // namespace engine::ui
