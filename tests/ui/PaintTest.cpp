#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiStage.h"
#include "render/UiPainter.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace uitest {
namespace {

using engine::Vec4;

// Records every shape, with text measured as 0.5 px wide per pixel of size per character.
struct RecordingPainter : engine::render::UiPainter {
    struct Shape {
        std::string kind;
        Vec2 a, b;
        Vec4 color;
        std::string text;
    };
    std::vector<Shape> shapes;
    void rect(Vec2 min, Vec2 max, Vec4 c, float) override { shapes.push_back({"rect", min, max, c, ""}); }
    void rectOutline(Vec2 min, Vec2 max, Vec4 c, float, float) override {
        shapes.push_back({"rectOutline", min, max, c, ""});
    }
    void circle(Vec2 centre, float r, Vec4 c) override {
        shapes.push_back({"circle", centre, Vec2(r), c, ""});
    }
    void circleOutline(Vec2 centre, float r, Vec4 c, float) override {
        shapes.push_back({"circleOutline", centre, Vec2(r), c, ""});
    }
    void text(Vec2 pos, float px, Vec4 c, std::string_view t) override {
        shapes.push_back({"text", pos, Vec2(px), c, std::string(t)});
    }
    Vec2 textSize(float px, std::string_view t) override { return Vec2(0.5f * px * t.size(), px); }
};

class PaintTest : public UiStage {};

TEST_F(PaintTest, DrawsInHierarchyAndCanvasOrder) {
    GameObject* front = canvas(1, "Front");
    GameObject* back = canvas(0, "Back");
    auto* bar = element<engine::ui::Image>(back, "Bar", {0, 0}, {0.5f, 0.1f});
    bar->setFillAmount(0.25f);
    auto* rising = element<engine::ui::Image>(&bar->gameObject(), "Rising", {0, 0}, {1, 1});
    rising->fillHorizontal = false;
    rising->setFillAmount(0.5f);
    auto* score = element<engine::ui::Text>(front, "Score", {0, 0}, {1, 0.1f});
    score->text = "42";
    score->align = engine::ui::TextAlign::Right;
    element<engine::ui::Image>(front, "Hidden", {0, 0}, {1, 1})->gameObject().setActive(false);
    element<engine::ui::Joystick>(back, "Stick", {0, 0.5f}, {0.25f, 1});
    world.awaken(front);
    start(back);

    RecordingPainter p;
    ui.paint(p);
    std::vector<std::string> kinds;
    for (const auto& s : p.shapes) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"rect", "rect", "circleOutline", "circle", "text"}));
    EXPECT_EQ(p.shapes[0].b, Vec2(160, 72)) << "a quarter of the 640 px bar";
    EXPECT_EQ(p.shapes[1].a, Vec2(0, 36)) << "the lower half of its parent";
    EXPECT_EQ(p.shapes[4].a, Vec2(1280 - 24, 36 - 12)) << "right-aligned, vertically centred";
}

TEST_F(PaintTest, ButtonLooks) {
    GameObject* root = canvas();
    auto* b = element<engine::ui::Button>(root, "B", {0, 0}, {0, 0}, {100, 100}, {300, 200});
    b->color = Vec3(0.8f, 0.2f, 0.2f);
    b->label = "Go";
    start(root);
    auto look = [&] {
        RecordingPainter p;
        ui.paint(p);
        EXPECT_EQ(p.shapes.size(), 2u);
        return p.shapes[0];
    };
    auto normal = look();
    ui.pointerDown(0, Vec2(200, 150));
    auto pressed = look();
    ui.pointerUp(0, Vec2(200, 150));
    b->interactable = false;
    auto greyed = look();

    EXPECT_EQ(normal.color, Vec4(0.8f, 0.2f, 0.2f, 1));
    EXPECT_LT(pressed.color.r, normal.color.r);
    EXPECT_GT(pressed.a.x, normal.a.x);
    EXPECT_LT(pressed.b.y, normal.b.y);
    EXPECT_EQ(greyed.color.a, 0.5f);
    EXPECT_LT(greyed.color.r - greyed.color.g, normal.color.r - normal.color.g) << "less saturated";
}

}  // namespace
}  // namespace uitest
