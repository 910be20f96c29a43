/*
 * Drives the on-screen stick and look area with simulated fingers, scripted values and console
 * commands, then checks the named axes that come out of the shared Input. A pointer event goes in
 * through the UI system, the control turns it into axis values, and the test reads them back by
 * name. Scripted values are static, so they belong to no single control and outlive the scene that
 * holds one. Look movement needs a world frame before it can be read, while stick movement shows
 * at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "UiStage.h"
#include "console/Console.h"
#include "core/SceneSource.h"
#include "ui/UiConsole.h"

namespace uitest {
namespace {

using engine::input::Input;
using engine::ui::Joystick;
using engine::ui::LookArea;

// Reads through the shared Input rather than from the control, so each check also covers the axis
// name and its registration.
float axis(const char* name) {
    return Input::get().axis(name);
}

class AxisControlTest : public UiStage {
  protected:
    // The stick in the bottom-left corner: a 200 reference-pixel ring, 100 px radius.
    Joystick* stick(GameObject* root) {
        return element<Joystick>(root, "Stick", {0, 1}, {0, 1}, {40, -240}, {240, -40});
    }
};

TEST_F(AxisControlTest, JoystickDragGivesAxesClampedToTheRing) {
    ui.setViewport(Vec2(1920, 1080));  // 1.5 window pixels per reference pixel
    GameObject* root = canvas();
    Joystick* j = stick(root);
    start(root);
    const Vec2 c = j->rect().centre();
    const float r = 150.f;  // ring radius in window pixels

    struct Case {
        Vec2 to;  // from the centre, in ring radii, screen y down
        float h, v;
    };
    // Screen y points down but Vertical points up, so 0.25 radii upwards gives +0.25. Past the
    // ring the direction is kept and the length cut to 1: (3, -4) is 5 radii long and gives 3/5
    // and 4/5.
    const Case cases[] = {
        {{0, 0}, 0, 0},  {{1, 0}, 1, 0},   {{0.5f, 0}, 0.5f, 0},  {{0, -0.25f}, 0, 0.25f},
        {{0, 3}, 0, -1}, {{-2, 0}, -1, 0}, {{3, -4}, 0.6f, 0.8f},
    };
    ASSERT_TRUE(ui.pointerDown(7, c));
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.to.x << "," << k.to.y);
        ui.pointerMove(7, c + k.to * r);
        EXPECT_NEAR(axis("Horizontal"), k.h, 1e-5);
        EXPECT_NEAR(axis("Vertical"), k.v, 1e-5);
    }
    ui.pointerUp(7, c);
    EXPECT_EQ(axis("Horizontal"), 0.f);
    EXPECT_EQ(axis("Vertical"), 0.f);

    // A finger that started outside the stick never moves it.
    ui.pointerDown(8, c + Vec2(3 * r, 0));
    // This ends on the ring's edge, where a captured finger would read 1.
    ui.pointerMove(8, c + Vec2(r, 0));
    EXPECT_EQ(axis("Horizontal"), 0.f);
}

TEST_F(AxisControlTest, AxesAreRegisteredOnlyWhileEnabled) {
    GameObject* root = canvas();
    Joystick* j = stick(root);
    // Renamed before the start, because the name is registered when the control is enabled.
    j->horizontalAxis = "MoveX";
    EXPECT_FALSE(Input::get().hasControl("MoveX"));
    start(root);
    EXPECT_TRUE(Input::get().hasControl("MoveX"));
    EXPECT_TRUE(Input::get().hasControl("Vertical"));
    ui.pointerDown(0, j->rect().centre());
    ui.pointerMove(0, j->rect().centre() + Vec2(0, -200));
    j->setEnabled(false);
    EXPECT_FALSE(Input::get().hasControl("MoveX"));
    // Enabled again before the read, so the zero comes from a registered stick and not from an
    // axis nobody feeds.
    j->setEnabled(true);
    EXPECT_EQ(axis("Vertical"), 0.f) << "disabling let go of the knob";
    world.destroy(root);
    world.frame(1 / 60.f);
    // The count covers the whole Input, so both MoveX and Vertical must be gone.
    EXPECT_EQ(Input::get().controlCount(), 0);
}

// Scenes made in code; each one has a canvas with a joystick.
class StickScenes : public engine::SceneSource {
  public:
    std::string sceneName(int i) const override { return i == 0 ? "A" : i == 1 ? "B" : ""; }
    int buildIndex(std::string_view n) const override { return n == "A" ? 0 : n == "B" ? 1 : -1; }
    // Refuses an unknown name here, with a reason; instantiate makes no check of its own.
    bool prepare(std::string_view n, std::string& error) override {
        if (buildIndex(n) >= 0) return true;
        error = "no scene";
        return false;
    }
    // Builds a new joystick at every load, so a value kept inside the component would be lost
    // between A and B.
    bool instantiate(engine::World& w, std::string_view n, std::string&) override {
        GameObject* root = w.createObject(std::string(n));
        root->addComponent<engine::ui::Canvas>();
        w.createObject("Stick", root)->addComponent<Joystick>();
        w.awaken(root);
        return true;
    }
    GameObject* spawn(engine::World&, std::string_view, Vec3, engine::Quat) override { return nullptr; }
};

TEST_F(AxisControlTest, ScriptedJoystickHoldsUntilChangedAcrossLoads) {
    StickScenes scenes;
    world.setSceneSource(&scenes);
    engine::Console console(world);
    engine::ui::registerUiConsoleCommands(console);
    std::string out, error;
    ASSERT_TRUE(world.loadNow("A", error)) << error;
    world.frame(1 / 60.f);

    console.execute("joystick 0.5 -1", out);
    EXPECT_EQ(out, "ok");
    EXPECT_EQ(axis("Horizontal"), 0.5f);
    // The load is only requested here; frames have to run before B is the active scene.
    world.requestLoad("B");
    world.frame(1 / 60.f);
    world.frame(1 / 60.f);
    EXPECT_EQ(world.activeSceneName(), "B");
    EXPECT_EQ(axis("Horizontal"), 0.5f);
    EXPECT_EQ(axis("Vertical"), -1.f);

    Input::get().setHardwareAxis("Horizontal", -0.2f);
    EXPECT_EQ(axis("Horizontal"), -0.2f) << "a real device still wins";
    Input::get().setHardwareAxis("Horizontal", 0.f);

    // Drags show again once the script lets go.
    Joystick* j = world.findComponent<Joystick>();
    // This finger stays down to the end. Its drag reads as 1 only after the script is set to zero
    // on both axes, which counts as letting go.
    ui.pointerDown(0, j->rect().centre());
    ui.pointerMove(0, j->rect().centre() + Vec2(1000, 0));
    EXPECT_EQ(axis("Horizontal"), 0.5f);
    console.execute("joystick 0 0", out);
    EXPECT_EQ(axis("Horizontal"), 1.f);
    EXPECT_EQ(axis("Vertical"), 0.f);
}

TEST_F(AxisControlTest, LookAreaGivesMovementSinceTheLastFrame) {
    GameObject* root = canvas();
    auto* look = element<LookArea>(root, "Look", {0.5f, 0}, {1, 1});
    start(root);

    struct Window {
        Vec2 size;
        Vec2 move;  // window pixels, screen y down
        Vec2 expected;
    };
    // 20 reference pixels right and 10 up at 0.1 each, whatever the window size.
    const Window windows[] = {{{1280, 720}, {20, -10}, {2, 1}}, {{640, 360}, {10, -5}, {2, 1}}};
    for (const Window& w : windows) {
        SCOPED_TRACE(w.size.x);
        ui.setViewport(w.size);
        Vec2 at = look->rect().centre();
        ui.pointerDown(3, at);
        // Two moves in one frame must add up: keeping just the last would give half the expected
        // value.
        ui.pointerMove(3, at + w.move * 0.5f);
        ui.pointerMove(3, at + w.move);
        world.frame(1 / 60.f);
        EXPECT_NEAR(axis("LookX"), w.expected.x, 1e-4);
        EXPECT_NEAR(axis("LookY"), w.expected.y, 1e-4);
        // The movement is used up by the frame that reported it, so a second frame without a move
        // reads zero.
        world.frame(1 / 60.f);
        EXPECT_EQ(axis("LookX"), 0.f) << "a finger held still";
        ui.pointerUp(3, at + w.move);
        world.frame(1 / 60.f);
    }

    LookArea::setScripted(Vec2(-0.5f, 0.25f));
    EXPECT_EQ(axis("LookX"), -0.5f);
    EXPECT_EQ(axis("LookY"), 0.25f);
}

TEST_F(AxisControlTest, ConsoleCommands) {
    engine::Console console(world);
    engine::ui::registerUiConsoleCommands(console);
    struct Case {
        const char* line;
        bool ok;
        Vec2 stick, look;  // the scripted values afterwards
    };
    // Rows run in order and share state: a refused line must leave both controls as the row before
    // left them. The refusals cover a value outside -1 to 1, text that is no number, a missing
    // argument, trailing characters and nan. The first row also needs look to start at zero.
    const Case cases[] = {
        {"joystick 0.5 -0.5", true, {0.5f, -0.5f}, {0, 0}},
        {"joystick 2 0", false, {0.5f, -0.5f}, {0, 0}},
        {"joystick x 0", false, {0.5f, -0.5f}, {0, 0}},
        {"joystick 0.1", false, {0.5f, -0.5f}, {0, 0}},
        {"joystick 0 0.5e", false, {0.5f, -0.5f}, {0, 0}},
        {"look -1 1", true, {0.5f, -0.5f}, {-1, 1}},
        {"look nan 0", false, {0.5f, -0.5f}, {-1, 1}},
        {"look 0 -1.01", false, {0.5f, -0.5f}, {-1, 1}},
        {"joystick 0 0", true, {0, 0}, {-1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string out;
        ASSERT_TRUE(console.execute(c.line, out));
        // A refused line still makes execute return true; the refusal shows in the output, which
        // must begin with "error: ".
        if (c.ok)
            EXPECT_EQ(out, "ok");
        else
            EXPECT_EQ(out.rfind("error: ", 0), 0u) << out;
        EXPECT_EQ(Joystick::scripted(), c.stick);
        EXPECT_EQ(LookArea::scripted(), c.look);
    }
}

}  // namespace
}  // namespace uitest
