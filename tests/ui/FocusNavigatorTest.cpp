// The menu keys' focus over buttons built in code: where each arrow leads on a screen laid out as a
// menu is, Tab's order, the screen's main button, and where the focus goes when its button greys,
// hides or a panel opens over it and closes again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiStage.h"
#include "ui/FocusNavigator.h"
#include "ui/Image.h"

namespace uitest {
namespace {

using engine::ui::Button;
using Move = engine::ui::FocusNavigator::Move;

// What the ring is painted as.
struct RingPainter : engine::render::UiPainter {
    int outlines = 0;
    Vec2 min{0.f}, max{0.f};
    void rect(Vec2, Vec2, engine::Vec4, float) override {}
    void rectOutline(Vec2 a, Vec2 b, engine::Vec4, float, float) override {
        ++outlines;
        min = a;
        max = b;
    }
    void circle(Vec2, float, engine::Vec4) override {}
    void circleOutline(Vec2, float, engine::Vec4, float) override {}
    void text(Vec2, float, engine::Vec4, std::string_view) override {}
    Vec2 textSize(float, std::string_view t) override { return Vec2(8.f * float(t.size()), 10.f); }
};

class FocusNavigatorTest : public UiStage {
  protected:
    // A button of 200x60 reference pixels with its top left at (x, y).
    Button* at(GameObject* parent, const std::string& name, float x, float y) {
        Button* b = element<Button>(parent, name, {0, 0}, {0, 0}, {x, y}, {x + 200, y + 60});
        counts[name].watch(*b);
        return b;
    }
    std::string focused() {
        Button* b = ui.focus().focused();
        return b ? b->gameObject().name() : "-";
    }
    std::string names(const std::vector<Button*>& buttons) {
        std::string out;
        for (Button* b : buttons) out += (out.empty() ? "" : " ") + b->gameObject().name();
        return out.empty() ? "-" : out;
    }
    std::map<std::string, ButtonCounts> counts;
};

// A title screen: a column of four on the left, one large button to its right, and a lone button
// low on the right. Every arrow keeps to its row or column first.
TEST_F(FocusNavigatorTest, ArrowsLeadToTheNearestButtonThatWay) {
    GameObject* root = canvas();
    at(root, "Play", 100, 100);
    at(root, "Rate", 100, 180);
    at(root, "Settings", 100, 260);
    at(root, "Exit", 100, 340);
    at(root, "Video", 500, 170);
    at(root, "Corner", 900, 600);
    start(root);
    ui.focus().setRingVisible(true);
    EXPECT_EQ(focused(), "Play") << "no main button marked: the first";
    struct Step {
        Move move;
        const char* to;
    } steps[] = {
        {Move::Up, "Play"},  // nothing above
        {Move::Down, "Rate"},       {Move::Down, "Settings"},  {Move::Right, "Video"},
        {Move::Left, "Rate"},       {Move::Down, "Settings"},  {Move::Down, "Exit"},
        {Move::Down, "Exit"},  // the corner lies more aside than below: no leap to it
        {Move::Right, "Video"},     {Move::Down, "Corner"},    {Move::Left, "Exit"},
        {Move::Right, "Video"},     {Move::Down, "Corner"},    {Move::Down, "Corner"},
        {Move::Up, "Video"},        {Move::Next, "Corner"},    {Move::Next, "Play"},
        {Move::Previous, "Corner"}, {Move::Previous, "Video"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(ui.focus().move(s.move));
        EXPECT_EQ(focused(), s.to) << "after a move " << static_cast<int>(s.move);
    }
    EXPECT_EQ(names(ui.focus().unreachable()), "-");
}

// Enter or A press the focused button and click it on release, once, like a hotkey; a screen's
// main button is the marked one, else the one Enter presses; the fight's controls take no focus.
TEST_F(FocusNavigatorTest, TheMainButtonIsFirstAndPressingClicksIt) {
    GameObject* root = canvas();
    Button* fight = at(root, "Punch", 100, 100);
    fight->focusable = false;
    at(root, "Home", 100, 200);
    Button* next = at(root, "Next", 100, 300);
    next->setHotkey("Enter");
    start(root);
    ui.focus().setRingVisible(true);
    EXPECT_EQ(focused(), "Next") << "the button Enter presses";
    EXPECT_EQ(names(ui.focus().unreachable()), "-");
    EXPECT_EQ(counts["Next"].press, 0);
    EXPECT_TRUE(ui.focus().press());
    EXPECT_EQ(counts["Next"].press, 1);
    EXPECT_EQ(counts["Next"].click, 0);
    EXPECT_TRUE(ui.focus().release());
    EXPECT_EQ(counts["Next"].click, 1);
    EXPECT_FALSE(ui.focus().release()) << "one click per press";
    ui.focus().move(Move::Up);
    EXPECT_EQ(focused(), "Home") << "the fight's control above is passed over";

    Button* marked = at(root, "Marked", 600, 300);
    marked->defaultFocus = true;
    ui.focus().forget();
    EXPECT_EQ(focused(), "Marked");

    // Only fight controls left: no menu is up, and the keys go on to what they do in a fight.
    for (const char* n : {"Home", "Next", "Marked"}) root->findChild(n)->setActive(false);
    EXPECT_FALSE(ui.focus().active());
    EXPECT_FALSE(ui.focus().move(Move::Down));
    EXPECT_FALSE(ui.focus().press());
    EXPECT_EQ(focused(), "-");
}

// The focus never rests on a button that cannot be pressed: greyed, it goes to the main button;
// covered by a panel, it goes to the panel's; back when the panel closes, and on a panel that
// closes under it, to the button that opened it.
TEST_F(FocusNavigatorTest, TheFocusFollowsPanelsAndNeverRestsOnAButtonThatCannotBePressed) {
    GameObject* root = canvas();
    GameObject* menu = &element<engine::ui::Image>(root, "Menu", {0, 0}, {1, 1})->gameObject();
    Button* play = at(menu, "Play", 100, 100);
    play->defaultFocus = true;
    at(menu, "Options", 100, 200);
    Button* arrow = at(menu, "Arrow", 400, 200);
    // A panel over the whole window, off at first.
    GameObject* panel = &element<engine::ui::Image>(root, "Panel", {0, 0}, {1, 1})->gameObject();
    at(panel, "Volume", 500, 300);
    at(panel, "Close", 500, 400)->defaultFocus = true;
    panel->setActive(false);
    start(root);
    ui.focus().setRingVisible(true);

    ui.focus().move(Move::Down);
    ui.focus().move(Move::Right);
    EXPECT_EQ(focused(), "Arrow");
    arrow->interactable = false;
    EXPECT_EQ(focused(), "Play") << "greyed where it stands: the main button";
    arrow->interactable = true;
    ui.focus().move(Move::Down);
    EXPECT_EQ(focused(), "Options");

    panel->setActive(true);
    EXPECT_EQ(focused(), "Close") << "the panel in front covers the menu: its main button";
    EXPECT_EQ(names(ui.focus().unreachable()), "-");
    ui.focus().move(Move::Up);
    EXPECT_EQ(focused(), "Volume");
    panel->setActive(false);
    EXPECT_EQ(focused(), "Options") << "back where the panel was opened from";

    // The menu goes and another takes its place; when it comes back the focus is where it was.
    menu->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(focused(), "Close");
    panel->setActive(false);
    menu->setActive(true);
    EXPECT_EQ(focused(), "Options");
    EXPECT_EQ(names(ui.focus().unreachable()), "-");
}

// The ring shows with the first menu key, a mouse move hides it, and the next menu key shows it
// again where the focus is, without moving it.
TEST_F(FocusNavigatorTest, TheRingIsPaintedRoundTheFocusUntilTheMouseMoves) {
    GameObject* root = canvas();
    Button* first = at(root, "First", 100, 100);
    at(root, "Second", 100, 200);
    start(root);
    RingPainter painter;
    ui.paint(painter);
    EXPECT_EQ(painter.outlines, 0) << "no ring before a menu key is used";
    EXPECT_TRUE(ui.focus().move(Move::Down));
    EXPECT_EQ(focused(), "First") << "the first key only shows where the focus is";
    ui.paint(painter);
    ASSERT_GE(painter.outlines, 1);
    EXPECT_LT(painter.min.x, first->rect().min.x);
    EXPECT_LT(painter.min.y, first->rect().min.y);
    EXPECT_GT(painter.max.x, first->rect().max.x);
    EXPECT_GT(painter.max.y, first->rect().max.y);

    ui.focus().setRingVisible(false);
    painter.outlines = 0;
    ui.paint(painter);
    EXPECT_EQ(painter.outlines, 0);
    EXPECT_TRUE(ui.focus().move(Move::Down));
    EXPECT_EQ(focused(), "First") << "the first key only shows where the focus is";
    EXPECT_TRUE(ui.focus().ringVisible());
    ui.focus().move(Move::Down);
    EXPECT_EQ(focused(), "Second");
}

}  // namespace
}  // namespace uitest
