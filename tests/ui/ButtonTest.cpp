/*
 * Checks where buttons are laid out and how they answer fingers, keys, pad buttons and named
 * actions. Events go into the UI system, whose return value says whether the UI took them, and
 * counters attached to a button record the presses, releases and clicks that follow. Rects are
 * compared with positions worked out by hand from anchors, offsets and the window scale. The
 * minimum control size and the touch layout switch are static, so the tests that set them put them
 * back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "UiStage.h"
#include "reflect/Registry.h"
#include "ui/Image.h"
#include "ui/TouchLayout.h"

namespace uitest {
namespace {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::LookArea;

class ButtonTest : public UiStage {
  protected:
    // A punch button in the bottom-right corner, 160x110 reference pixels, 40 from each edge.
    Button* punchButton(GameObject* root) {
        // Both anchors sit on the bottom-right corner, so the offsets alone give the size. In a
        // 1280x720 window the rect runs from (1080, 570) to (1240, 680).
        Button* b = element<Button>(root, "Punch", {1, 1}, {1, 1}, {-200, -150}, {-40, -40});
        b->setHotkey("J");
        b->setPadButton("X");
        counts.watch(*b);
        return b;
    }
    // Counts for the button made by punchButton; a test that makes another button has to watch it
    // itself.
    ButtonCounts counts;
};

class ButtonAtWindowSize : public ButtonTest, public ::testing::WithParamInterface<Vec2> {};

TEST_P(ButtonAtWindowSize, LaysOutAndClicksWherePainted) {
    const Vec2 window = GetParam();
    // One scale serves both axes, the smaller of the two ratios: 800x600 gives min(0.625, 0.833) =
    // 0.625. It applies to offsets, while anchors remain fractions of the parent.
    const float s = std::min(window.x / 1280.f, window.y / 720.f);
    ui.setViewport(window);
    GameObject* root = canvas();
    Button* b = punchButton(root);
    // A panel over the top-right quarter, with a button filling its lower-left quarter inset by 10.
    Image* panel = element<Image>(root, "Panel", {0.5f, 0}, {1, 0.5f});
    // Its anchors are fractions of the panel, not of the window. At 1280x720 the panel starts at
    // (640, 0) and is 640x360, which puts this button from (650, 190) to (950, 350).
    Button* inner =
        element<Button>(&panel->gameObject(), "Inner", {0, 0.5f}, {0.5f, 1}, {10, 10}, {-10, -10});
    start(root);

    EXPECT_EQ(b->rect().min, Vec2(window.x - 200 * s, window.y - 150 * s));
    EXPECT_EQ(b->rect().max, Vec2(window.x - 40 * s, window.y - 40 * s));
    EXPECT_EQ(inner->rect().min, Vec2(window.x / 2 + 10 * s, window.y / 4 + 10 * s));
    EXPECT_EQ(inner->rect().max, Vec2(window.x * 0.75f - 10 * s, window.y / 2 - 10 * s));

    const Vec2 centre = b->rect().centre();
    // One pixel beyond the top-left corner, so a rect even slightly too large would catch it.
    const Vec2 justOutside = b->rect().min - Vec2(1.f);
    EXPECT_TRUE(ui.pointerDown(0, centre));
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(counts.press, 1);
    ui.pointerUp(0, centre);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(counts.release, 1);
    EXPECT_EQ(counts.click, 1);

    // Slid off before lifting: released, not clicked.
    ui.pointerDown(0, centre);
    ui.pointerMove(0, justOutside);
    ui.pointerUp(0, justOutside);
    EXPECT_EQ(counts.release, 2);
    EXPECT_EQ(counts.click, 1);

    EXPECT_FALSE(ui.pointerDown(1, justOutside)) << "nothing of the UI there";
    EXPECT_EQ(counts.press, 2);
    EXPECT_FALSE(ui.pointerOverUi(justOutside));
    EXPECT_TRUE(ui.pointerOverUi(centre));
}

// The reference size at scale 1, a narrower shape where width sets the scale, and the reference
// shape at scale 3.
INSTANTIATE_TEST_SUITE_P(Windows, ButtonAtWindowSize,
                         ::testing::Values(Vec2(1280, 720), Vec2(800, 600), Vec2(3840, 2160)),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

TEST_F(ButtonTest, NotInteractableIgnoresEverythingButStillCoversWhatIsBelow) {
    GameObject* root = canvas();
    // Fills the canvas and is added before the button, so it lies underneath and would receive any
    // press the button let through.
    auto* look = element<LookArea>(root, "Look", {0, 0}, {1, 1});
    Button* b = punchButton(root);
    const engine::FieldInfo* f = engine::Registry::get().find("Button")->findField("interactable");
    ASSERT_TRUE(f->set(*b, engine::Value::ofBool(false)));
    start(root);

    Vec2 at = b->rect().centre();
    // The press is still reported as taken, although the button does nothing with it.
    EXPECT_TRUE(ui.pointerDown(0, at));
    ui.pointerMove(0, at + Vec2(30, 0));
    ui.pointerUp(0, at + Vec2(30, 0));
    b->click();
    EXPECT_FALSE(ui.keyDown(engine::input::Key::J));
    EXPECT_FALSE(ui.keyUp(engine::input::Key::J));
    // The look area gets a frame to report movement, so a drag that had leaked through would show
    // in its value.
    world.frame(1 / 60.f);
    EXPECT_EQ(counts.press + counts.release + counts.click, 0);
    EXPECT_EQ(look->value(), Vec2(0.f)) << "the press must not fall through to the look area";
}

TEST_F(ButtonTest, HotkeysAndPadButtonsHoldThenClick) {
    GameObject* root = canvas();
    Button* b = punchButton(root);
    Button* hidden = element<Button>(root, "Hidden", {0, 0}, {1, 1});
    hidden->setHotkey("j");
    ButtonCounts hiddenCounts;
    hiddenCounts.watch(*hidden);
    hidden->gameObject().setActive(false);
    start(root);

    using engine::input::Key;
    using engine::input::PadButton;
    using engine::ui::UiSystem;
    struct Step {
        const char* what;
        std::function<bool(UiSystem&)> event;
        bool took;
        int press, release, click;
    };
    // The counts are running totals and each step starts from the state the last one left, so the
    // order matters. A repeated key down is not taken and adds no press; letting go adds a release
    // and a click together.
    const Step steps[] = {
        {"J down", [](UiSystem& u) { return u.keyDown(Key::J); }, true, 1, 0, 0},
        {"auto-repeat", [](UiSystem& u) { return u.keyDown(Key::J); }, false, 1, 0, 0},
        {"J up", [](UiSystem& u) { return u.keyUp(Key::J); }, true, 1, 1, 1},
        {"J up again", [](UiSystem& u) { return u.keyUp(Key::J); }, false, 1, 1, 1},
        {"another key", [](UiSystem& u) { return u.keyDown(Key::K); }, false, 1, 1, 1},
        // Key B and pad button X share a number; a key is never a pad button.
        {"key of X's number", [](UiSystem& u) { return u.keyDown(static_cast<Key>(PadButton::X)); }, false, 1,
         1, 1},
        {"pad of J's number", [](UiSystem& u) { return u.padButtonDown(static_cast<PadButton>(Key::J)); },
         false, 1, 1, 1},
        {"X down", [](UiSystem& u) { return u.padButtonDown(PadButton::X); }, true, 2, 1, 1},
        {"X up", [](UiSystem& u) { return u.padButtonUp(PadButton::X); }, true, 2, 2, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.event(ui), s.took);
        EXPECT_EQ(counts.press, s.press);
        EXPECT_EQ(counts.release, s.release);
        EXPECT_EQ(counts.click, s.click);
    }
    EXPECT_EQ(hiddenCounts.press, 0) << "an inactive button ignores its hotkey";

    // Held, then hidden: letting go of the key no longer reaches it.
    ui.keyDown(Key::J);
    EXPECT_TRUE(b->pressed());
    // Hiding the button drops the hold at once, so the key up that follows finds nothing to
    // release.
    b->gameObject().setActive(false);
    EXPECT_FALSE(b->pressed());
    EXPECT_FALSE(ui.keyUp(Key::J));
}

// A button that names a rebindable action answers whatever key or pad button the action is on, and
// keeps answering after its name is changed or the table is given again.
TEST_F(ButtonTest, ActionNamesResolveOnceAgainstTheTable) {
    using engine::input::Key;
    using engine::input::PadButton;
    GameObject* root = canvas();
    Button* b = element<Button>(root, "Punch", {0, 0}, {1, 1});
    // Two spellings for one action, so the key and the pad each need a lookup of their own.
    b->setHotkey("Punch1");
    b->setPadButton("punch1");
    counts.watch(*b);
    start(root);
    EXPECT_FALSE(ui.keyDown(Key::J, 0)) << "no table yet: an action name answers nothing";
    int lookups = 0;
    // Stands in for the table of actions: both spellings give number 4 and any other name gives
    // -1. The events below carry the action number as their second argument.
    ui.setActionNames([&](std::string_view name) {
        ++lookups;
        return name == "Punch1" || name == "punch1" ? 4 : -1;
    });
    EXPECT_FALSE(ui.keyDown(Key::J, 3)) << "another action";
    EXPECT_TRUE(ui.keyDown(Key::J, 4));
    // The key differs from the one pressed; the shared action number is what pairs the release
    // with the press.
    EXPECT_TRUE(ui.keyUp(Key::Q, 4)) << "the release goes to what the press reached";
    EXPECT_TRUE(ui.padButtonDown(PadButton::Y, 4));
    EXPECT_TRUE(ui.padButtonUp(PadButton::Y, 4));
    EXPECT_EQ(counts.click, 2);
    // Checked before the hotkey changes, since a new name may need a lookup of its own.
    EXPECT_EQ(lookups, 2) << "each name is looked up once, not at every press";
    // A key's own name replaces the action, so action 4 no longer reaches the button through the
    // keyboard, and Enter works without an action number.
    b->setHotkey("Enter");
    EXPECT_FALSE(ui.keyDown(Key::J, 4));
    EXPECT_TRUE(ui.keyDown(Key::Enter));
}

TEST_F(ButtonTest, TopmostTakesThePress) {
    // The higher canvas wins although it was enabled first; in a canvas, later siblings are on top.
    GameObject* top = canvas(5, "Top");
    GameObject* bottom = canvas(0, "Bottom");
    Button* topButton = element<Button>(top, "A", {0, 0}, {0.5f, 1});
    Button* under = element<Button>(bottom, "B", {0, 0}, {1, 1});
    Button* later = element<Button>(bottom, "C", {0.5f, 0}, {1, 1});
    element<Image>(&later->gameObject(), "Icon", {0.25f, 0.25f}, {0.75f, 0.75f});
    ButtonCounts a, b, c;
    a.watch(*topButton);
    b.watch(*under);
    c.watch(*later);
    world.awaken(top);
    start(bottom);

    // The first point lies on both A and B, the second on both B and C, so B is covered each time
    // and must get no click.
    for (Vec2 at : {Vec2(100, 100), Vec2(1000, 100)}) {
        ui.pointerDown(0, at);
        ui.pointerUp(0, at);
    }
    EXPECT_EQ(a.click, 1);
    EXPECT_EQ(b.click, 0);
    EXPECT_EQ(c.click, 1) << "an icon on a button passes touches to it";

    // Moves this canvas below the other, which has order 0; the next press must already follow the
    // new order.
    top->getComponent<engine::ui::Canvas>()->sortOrder = -1;
    ui.pointerDown(0, Vec2(100, 100));
    ui.pointerUp(0, Vec2(100, 100));
    EXPECT_EQ(b.click, 1);
}

TEST_F(ButtonTest, SeveralPointersAtOnce) {
    GameObject* root = canvas();
    Button* punch = punchButton(root);
    Button* shield = element<Button>(root, "Shield", {0, 1}, {0, 1}, {40, -150}, {200, -40});
    ButtonCounts shieldCounts;
    shieldCounts.watch(*shield);
    start(root);

    ui.pointerDown(1, shield->rect().centre());
    ui.pointerDown(2, punch->rect().centre());
    // Lifting one finger must end only the press that finger began.
    ui.pointerUp(2, punch->rect().centre());
    EXPECT_EQ(counts.click, 1);
    EXPECT_TRUE(shield->pressed()) << "the other finger still holds the shield";
    EXPECT_EQ(shieldCounts.release, 0);
    ui.pointerUp(1, shield->rect().centre());
    EXPECT_EQ(shieldCounts.release, 1);
    EXPECT_EQ(shieldCounts.click, 1);
}

// A front end that lays out only when asked: the frame leaves the rects alone, and a press still
// finds the button where it is drawn.
TEST_F(ButtonTest, WithoutPerFrameLayoutAPressStillFindsTheButton) {
    ui.setLayoutEachFrame(false);
    GameObject* root = canvas();
    Button* b = punchButton(root);
    start(root);
    EXPECT_EQ(b->rect().size(), Vec2(0.f)) << "no frame laid it out";
    // Worked out by hand because the rect is still empty: the button's centre is (200 + 40) / 2 =
    // 120 from the right edge and (150 + 40) / 2 = 95 from the bottom.
    const Vec2 centre(1280.f - 120.f, 720.f - 95.f);
    EXPECT_TRUE(ui.pointerDown(0, centre));
    ui.pointerUp(0, centre);
    EXPECT_EQ(counts.click, 1);
    // The rect is filled in now, so the press itself brought the layout up to date.
    EXPECT_EQ(b->rect().centre(), centre);
}

// A touch screen's least control size grows a small button about its centre, with its label inside;
// larger buttons and other elements keep their rects, and without a minimum nothing changes.
TEST_F(ButtonTest, TouchMinimumGrowsSmallButtonsAboutTheirCentre) {
    ui.setViewport(Vec2(1280, 720));
    GameObject* root = canvas();
    Button* small = element<Button>(root, "Small", {0.5f, 0.5f}, {0.5f, 0.5f}, {-20, -10}, {20, 10});
    Image* label = element<Image>(&small->gameObject(), "Label", {0, 0}, {1, 1});
    Button* large = punchButton(root);
    Image* panel = element<Image>(root, "Panel", {0, 0}, {0, 0}, {0, 0}, {30, 30});
    start(root);
    // Copies, taken before the minimum is set, because the next layout overwrites the rects.
    const engine::ui::UiRect before = small->rect(), largeBefore = large->rect();

    // Applies to every control and shows in the rects only after a layout. The 40x20 button
    // becomes 60x60 about (640, 360), while the 160x110 one already exceeds the minimum both ways.
    engine::ui::UiElement::setMinControlSize(60.f);
    ui.layout();
    EXPECT_EQ(small->rect().size(), Vec2(60, 60));
    EXPECT_EQ(small->rect().centre(), before.centre());
    EXPECT_EQ(label->rect().min, small->rect().min) << "the label follows its button";
    EXPECT_EQ(large->rect().min, largeBefore.min);
    EXPECT_EQ(large->rect().max, largeBefore.max);
    EXPECT_EQ(panel->rect().size(), Vec2(30, 30)) << "only what a finger presses grows";
    // 25 pixels below the centre is outside the old half height of 10 but inside the new one of
    // 30.
    EXPECT_TRUE(ui.pointerDown(0, before.centre() + Vec2(0, 25))) << "pressed where it grew";
    ui.pointerUp(0, before.centre() + Vec2(0, 25));

    engine::ui::UiElement::setMinControlSize(0.f);
    ui.layout();
    EXPECT_EQ(small->rect().min, before.min);
    EXPECT_EQ(small->rect().max, before.max);
}

// A touch screen's own place for an element replaces its anchors and offsets, and its children
// follow; a mouse's screen keeps the element's own.
TEST_F(ButtonTest, TouchLayoutPlacesOnlyOnATouchScreen) {
    ui.setViewport(Vec2(1280, 720));
    GameObject* root = canvas();
    Button* b = element<Button>(root, "Row", {0, 0}, {0, 0}, {10, 10}, {70, 40});
    Image* label = element<Image>(&b->gameObject(), "Label", {0, 0}, {1, 1}, {5, 0}, {0, 0});
    auto* touch = b->gameObject().addComponent<engine::ui::TouchLayout>();
    // Both anchors move to the bottom-right corner, (1280, 720), so the offsets below give a rect
    // from (1080, 620) to (1180, 710).
    touch->anchorMin = touch->anchorMax = Vec3(1, 1, 0);
    touch->offsetMin = Vec3(-200, -100, 0);
    touch->offsetMax = Vec3(-100, -10, 0);
    start(root);
    EXPECT_EQ(b->rect().min, Vec2(10, 10));
    EXPECT_EQ(b->rect().max, Vec2(70, 40));

    engine::ui::TouchLayout::setUsed(true);
    ui.layout();
    // Switched off right after the layout so the static flag can't reach other tests. The rects
    // keep their touch places until the next layout, which is why the checks can follow.
    engine::ui::TouchLayout::setUsed(false);
    EXPECT_EQ(b->rect().min, Vec2(1080, 620));
    EXPECT_EQ(b->rect().max, Vec2(1180, 710));
    EXPECT_EQ(label->rect().min, Vec2(1085, 620)) << "the children follow";

    ui.layout();
    EXPECT_EQ(b->rect().min, Vec2(10, 10));
}

}  // namespace
}  // namespace uitest
