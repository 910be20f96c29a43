#include "ui/Text.h"

namespace engine::ui {

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("align", &Text::align);
}

void Text::paint(render::UiPainter& painter) const {
    paintText(painter, rect(), fontSize * layoutScale(), rgba(), align, text);
}

void paintText(render::UiPainter& painter, const UiRect& box, float pixelSize, Vec4 color, TextAlign align,
               std::string_view text) {
    if (text.empty() || color.a <= 0.f || pixelSize <= 0.f) return;
    Vec2 size = painter.textSize(pixelSize, text);
    float x = box.min.x;
    if (align == TextAlign::Center) x = box.centre().x - 0.5f * size.x;
    if (align == TextAlign::Right) x = box.max.x - size.x;
    painter.text(Vec2(x, box.centre().y - 0.5f * size.y), pixelSize, color, text);
}

}  // namespace engine::ui
