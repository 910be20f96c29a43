// The headless renderer: frames go nowhere, but text still measures like the built-in font on the
// desktop so UI layout code behaves the same in scripted runs.
#include <algorithm>

#include "core/Log.h"
#include "render/backend/NullRenderer.h"

namespace engine::render {
namespace {

// The built-in font advances 7 px per glyph on its 13 px grid.
constexpr float kGlyphAdvance = 7.f, kGlyphGrid = 13.f;

class NullPainter final : public UiPainter {
  public:
    void rect(Vec2, Vec2, Vec4, float) override {}
    void rectOutline(Vec2, Vec2, Vec4, float, float) override {}
    void circle(Vec2, float, Vec4) override {}
    void circleOutline(Vec2, float, Vec4, float) override {}
    void text(Vec2, float, Vec4, std::string_view) override {}

    Vec2 textSize(float pixelSize, std::string_view text) override {
        if (text.empty()) return Vec2(0.f);
        std::size_t widest = 0, current = 0, newlines = 0;
        for (char c : text) {
            if (c == '\n') {
                ++newlines;
                current = 0;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                // Counts code points, not UTF-8 continuation bytes.
                widest = std::max(widest, ++current);
            }
        }
        // A trailing newline adds no line, as on the desktop.
        const std::size_t lines = newlines + (current > 0 || newlines == 0 ? 1 : 0);
        // Multiplied before dividing so whole multiples of the grid come out exact, as on the desktop.
        return Vec2(static_cast<float>(widest) * kGlyphAdvance * pixelSize / kGlyphGrid,
                    static_cast<float>(lines) * pixelSize);
    }
};

class NullRenderer final : public Renderer {
  public:
    explicit NullRenderer(Vec2 size) : size_(size) {}
    void beginFrame() override {}
    void drawScene(const FrameData&) override {}
    UiPainter& ui() override { return painter_; }
    void endFrame() override {}
    bool screenshot(const std::string& pngPath) override {
        logf(LogLevel::Warning, "render", "no screenshot in headless mode (%s)", pngPath.c_str());
        return false;
    }
    Vec2 viewportSize() const override { return size_; }

  private:
    Vec2 size_;
    NullPainter painter_;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer(Vec2 size) {
    return std::make_unique<NullRenderer>(size);
}

}  // namespace engine::render
