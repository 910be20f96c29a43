#include <gtest/gtest.h>

#include <cmath>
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
    // The stick is its ring between two rims, the knob's rim and the knob; a text is its rim (eight
    // copies around it) and then itself.
    std::vector<std::string> expected = {"rect", "rect"};
    expected.insert(expected.end(), 4, "circleOutline");
    expected.push_back("circle");
    expected.insert(expected.end(), 9, "text");
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(p.shapes[0].b, Vec2(160, 72)) << "a quarter of the 640 px bar";
    EXPECT_EQ(p.shapes[1].a, Vec2(0, 36)) << "the lower half of its parent";
    EXPECT_EQ(p.shapes.back().a, Vec2(1280 - 24, 36 - 12)) << "right-aligned, vertically centred";
}

// The stick's light ring and knob are edged in the opposite lightness, as texts are, so that they
// read over ice and sand: a rim just outside and just inside the ring, and one round the knob.
TEST_F(PaintTest, TheStickIsEdgedToReadOverALightFloor) {
    GameObject* root = canvas(0, "Controls");
    auto* stick = element<engine::ui::Joystick>(root, "Stick", {0, 0}, {0, 0}, {0, 0}, {200, 200});
    stick->alpha = 0.35f;
    world.awaken(root);
    RecordingPainter p;
    ui.paint(p);
    ASSERT_EQ(p.shapes.size(), 5u);
    const auto& ring = p.shapes[2];
    EXPECT_EQ(Vec3(ring.color), Vec3(1.f));
    for (std::size_t k : {0u, 1u, 3u}) {
        EXPECT_EQ(Vec3(p.shapes[k].color), Vec3(0.f)) << k;
        EXPECT_GT(p.shapes[k].color.a, ring.color.a) << "stronger than the ring itself";
    }
    EXPECT_GT(p.shapes[0].b.x, ring.b.x);
    EXPECT_LT(p.shapes[1].b.x, ring.b.x);
    EXPECT_GT(p.shapes[3].b.x, p.shapes[4].b.x) << "round the knob";
    EXPECT_EQ(p.shapes[3].a, p.shapes[4].a);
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
        EXPECT_EQ(p.shapes.size(), 10u) << "the body, the label's rim and the label";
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

// Every text has a rim of the opposite lightness around it, so it reads over anything; the player's
// text size makes it larger as far as its box has room, and never smaller than the screen asked.
TEST_F(PaintTest, TextHasARimAndGrowsWithTheTextSizeOnlyAsFarAsItsBoxAllows) {
    struct Case {
        const char* name;
        float scale;
        Vec2 box;  // the text's box, reference pixels (the canvas is 1280x720: one to one)
        Vec3 colour;
        float drawnSize;  // the text's pixel size as drawn
        Vec3 rim;
    } cases[] = {
        {"light text, 100%", 1.f, {400, 100}, {1, 0.8f, 0.2f}, 24, {0, 0, 0}},
        {"dark text, 100%", 1.f, {400, 100}, {0.1f, 0.1f, 0.2f}, 24, {1, 1, 1}},
        {"150% with room", 1.5f, {400, 100}, {1, 1, 1}, 36, {0, 0, 0}},
        {"125% with room", 1.25f, {400, 100}, {1, 1, 1}, 30, {0, 0, 0}},
        {"150% in a box only 130% tall", 1.5f, {400, 31.2f}, {1, 1, 1}, 31.2f, {0, 0, 0}},
        {"150% in a box 125% wide", 1.5f, {75, 100}, {1, 1, 1}, 27.6f, {0, 0, 0}},  // less 8% at the sides
        {"150% in a box it already fills", 1.5f, {60, 24}, {1, 1, 1}, 24, {0, 0, 0}},
    };
    GameObject* root = canvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = element<engine::ui::Text>(root, c.name, {0, 0}, {0, 0}, {100, 100},
                                            {100 + c.box.x, 100 + c.box.y});
        t->text = "Level";  // 5 characters: 2.5 px wide and 1 px tall per pixel of size
        t->fontSize = 24;
        t->color = c.colour;
        t->align = engine::ui::TextAlign::Center;
        start(root);
        engine::ui::setTextScale(c.scale);
        RecordingPainter p;
        ui.paint(p);
        engine::ui::setTextScale(1.f);
        t->gameObject().setActive(false);
        ASSERT_EQ(p.shapes.size(), 9u);
        const auto& drawn = p.shapes.back();
        EXPECT_EQ(Vec3(drawn.color), c.colour);
        EXPECT_FLOAT_EQ(drawn.b.x, c.drawnSize);
        const Vec2 size(2.5f * drawn.b.x, drawn.b.x);
        if (c.drawnSize > 24.f) {
            EXPECT_GE(drawn.a.x, 100.f - 1e-3f) << "inside its box";
            EXPECT_GE(drawn.a.y, 100.f - 1e-3f);
            EXPECT_LE(drawn.a.x + size.x, 100.f + c.box.x + 1e-3f);
            EXPECT_LE(drawn.a.y + size.y, 100.f + c.box.y + 1e-3f);
        }
        int around = 0;
        for (std::size_t k = 0; k + 1 < p.shapes.size(); ++k) {
            const auto& rim = p.shapes[k];
            EXPECT_EQ(Vec3(rim.color), c.rim);
            EXPECT_EQ(rim.b.x, drawn.b.x) << "the same size";
            const Vec2 d = rim.a - drawn.a;
            EXPECT_LE(std::max(std::abs(d.x), std::abs(d.y)), 4.f);
            around += d != Vec2(0.f);
        }
        EXPECT_EQ(around, 8) << "on every side";
    }
}

}  // namespace
}  // namespace uitest
