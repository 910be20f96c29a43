// Private to the render module: the UI painter of the GL renderer, drawing into the foreground draw
// list of the current UI frame. Outside a frame it ignores every call.
#pragma once

#include <imgui.h>

#include <array>

#include "render/UiPainter.h"

namespace engine::render {

class ImGuiPainter final : public UiPainter {
  public:
    // Adds the built-in font at whole multiples of its design size, which keeps big text crisp.
    static void addFonts(ImFontAtlas& atlas, std::array<ImFont*, 4>& fonts);

    void setTarget(ImDrawList* drawList, const std::array<ImFont*, 4>* fonts) {
        drawList_ = drawList;
        fonts_ = fonts;
    }

    void rect(Vec2 min, Vec2 max, Vec4 color, float rounding) override;
    void rectOutline(Vec2 min, Vec2 max, Vec4 color, float rounding, float thickness) override;
    void circle(Vec2 centre, float radius, Vec4 color) override;
    void circleOutline(Vec2 centre, float radius, Vec4 color, float thickness) override;
    void text(Vec2 pos, float pixelSize, Vec4 color, std::string_view text) override;
    Vec2 textSize(float pixelSize, std::string_view text) override;

  private:
    ImFont* fontFor(float pixelSize) const;

    ImDrawList* drawList_ = nullptr;
    const std::array<ImFont*, 4>* fonts_ = nullptr;
};

}  // namespace engine::render
