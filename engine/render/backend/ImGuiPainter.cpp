/*
 * Turns shape and text calls into ImGui draw list commands, doing nothing while there is no draw
 * list. Text is drawn and measured with the same font choice, so textSize() matches what text()
 * draws.
 */
#include "render/backend/ImGuiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::render {
namespace {

// The built-in font is a pixel font drawn on a 13 px grid.
constexpr float kFontDesignSize = 13.f;

ImU32 toColor(Vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}
ImVec2 toIm(Vec2 v) {
    return ImVec2(v.x, v.y);
}

// Larger circles get more segments to stay round: radius 50 gives 30 + 12 = 42, and the count
// stops at 96.
int circleSegments(float radius) {
    return std::clamp(static_cast<int>(radius * 0.6f) + 12, 12, 96);
}

}  // namespace

// Slot i holds the font at i + 1 times the design size: 13, 26, 39 and 52 px. fontFor() relies on
// this order.
void ImGuiPainter::addFonts(ImFontAtlas& atlas, std::array<ImFont*, 4>& fonts) {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        ImFontConfig config;
        config.SizePixels = kFontDesignSize * static_cast<float>(i + 1);
        fonts[i] = atlas.AddFontDefault(&config);
    }
}

// Picks the nearest whole multiple: 30 px gives 2.31, rounds to 2 and takes the 26 px font. Sizes
// outside the range get the smallest or largest font.
ImFont* ImGuiPainter::fontFor(float pixelSize) const {
    if (!fonts_) return nullptr;
    const int multiple = static_cast<int>(std::lround(pixelSize / kFontDesignSize));
    return (*fonts_)[static_cast<std::size_t>(std::clamp(multiple, 1, static_cast<int>(fonts_->size())) - 1)];
}

void ImGuiPainter::rect(Vec2 min, Vec2 max, Vec4 color, float rounding) {
    if (drawList_) drawList_->AddRectFilled(toIm(min), toIm(max), toColor(color), rounding);
}

void ImGuiPainter::rectOutline(Vec2 min, Vec2 max, Vec4 color, float rounding, float thickness) {
    if (drawList_) drawList_->AddRect(toIm(min), toIm(max), toColor(color), rounding, 0, thickness);
}

void ImGuiPainter::circle(Vec2 centre, float radius, Vec4 color) {
    if (drawList_) drawList_->AddCircleFilled(toIm(centre), radius, toColor(color), circleSegments(radius));
}

void ImGuiPainter::circleOutline(Vec2 centre, float radius, Vec4 color, float thickness) {
    if (drawList_)
        drawList_->AddCircle(toIm(centre), radius, toColor(color), circleSegments(radius), thickness);
}

void ImGuiPainter::text(Vec2 pos, float pixelSize, Vec4 color, std::string_view text) {
    ImFont* font = fontFor(pixelSize);
    if (!drawList_ || !font || text.empty()) return;
    // The end pointer is needed because a string_view may not be null-terminated.
    drawList_->AddText(font, pixelSize, toIm(pos), toColor(color), text.data(), text.data() + text.size());
}

Vec2 ImGuiPainter::textSize(float pixelSize, std::string_view text) {
    ImFont* font = fontFor(pixelSize);
    if (!font || text.empty()) return Vec2(0.f);
    // FLT_MAX and 0 mean no width limit and no wrapping, so only newlines break the text.
    const ImVec2 s = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.f, text.data(), text.data() + text.size());
    return Vec2(s.x, s.y);
}

}  // namespace engine::render
