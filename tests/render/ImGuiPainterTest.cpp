#include "render/backend/ImGuiPainter.h"

#include <gtest/gtest.h>

namespace {

// Captions separate their parts with a middle dot, which the pixel font lacks: without a glyph of
// its own each one is drawn as the font's fallback box.
TEST(ImGuiPainterFonts, EverySizeDrawsTheMiddleDotAsWideAsALetter) {
    ImFontAtlas atlas;
    std::array<ImFont*, 4> fonts{};
    engine::render::ImGuiPainter::addFonts(atlas, fonts);
    for (ImFont* font : fonts) {
        ASSERT_NE(font, nullptr);
        const ImFontGlyph* dot = font->FindGlyphNoFallback(0x00B7);
        const ImFontGlyph* letter = font->FindGlyphNoFallback('a');
        ASSERT_NE(dot, nullptr) << "size " << font->FontSize;
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(dot->AdvanceX, letter->AdvanceX) << "size " << font->FontSize;
        EXPECT_GT(dot->X1, dot->X0);
    }
}

}  // namespace
