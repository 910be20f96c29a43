#include "ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("align", &Text::align);
}

void Text::paint(render::UiPainter& painter) const {
    paintText(painter, rect(), fontSize * layoutScale(), rgba(), align, text);
}

namespace {

float gTextScale = 1.f;
float gMinTextPixels = 0.f;

// Relative luminance as the contrast guidelines define it, for a colour in 0..1 sRGB.
float luminance(Vec3 c) {
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

void setTextScale(float scale) {
    gTextScale = scale > 0.f ? scale : 1.f;
}

float textScale() {
    return gTextScale;
}

void setMinTextPixels(float pixels) {
    gMinTextPixels = std::max(0.f, pixels);
}

float minTextPixels() {
    return gMinTextPixels;
}

TextPlacement placeText(render::UiPainter& painter, const UiRect& box, float pixelSize, TextAlign align,
                        std::string_view text) {
    pixelSize = std::max(pixelSize, gMinTextPixels);
    Vec2 size = painter.textSize(pixelSize, text);
    if (gTextScale > 1.f) {
        // Only as much larger as the box allows (less a little at the sides, so a label never
        // touches what stands beside it), and never smaller than asked.
        const Vec2 room = box.size() * Vec2(0.92f, 1.f);
        float fit = gTextScale;
        if (size.x > 0.f) fit = std::min(fit, room.x / size.x);
        if (size.y > 0.f) fit = std::min(fit, room.y / size.y);
        if (fit > 1.f) {
            pixelSize *= fit;
            size = painter.textSize(pixelSize, text);
        }
    }
    float x = box.min.x;
    if (align == TextAlign::Center) x = box.centre().x - 0.5f * size.x;
    if (align == TextAlign::Right) x = box.max.x - size.x;
    const Vec2 at(x, box.centre().y - 0.5f * size.y);
    return {UiRect{at, at + size}, pixelSize};
}

Vec4 rimColor(Vec4 color) {
    return luminance(Vec3(color)) > 0.18f ? Vec4(0.f, 0.f, 0.f, color.a) : Vec4(1.f, 1.f, 1.f, color.a);
}

void paintText(render::UiPainter& painter, const UiRect& box, float pixelSize, Vec4 color, TextAlign align,
               std::string_view text) {
    if (text.empty() || color.a <= 0.f || pixelSize <= 0.f) return;
    const TextPlacement placed = placeText(painter, box, pixelSize, align, text);
    pixelSize = placed.pixelSize;
    const Vec2 at = placed.covers.min;
    // The rim: a twelfth of the size wide (one to three pixels).
    const Vec4 rim = rimColor(color);
    const float w = std::clamp(std::round(pixelSize / 12.f), 1.f, 3.f);
    static constexpr float kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                            {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& d : kAround) painter.text(at + Vec2(d[0], d[1]) * w, pixelSize, rim, text);
    painter.text(at, pixelSize, color, text);
}

}  // namespace engine::ui
