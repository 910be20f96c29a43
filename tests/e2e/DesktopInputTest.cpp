// The desktop's devices on the game's one input layer: keys and sticks to axes, keys to UI hotkeys,
// and a full-screen ad keeping everything from the game.
#include <gtest/gtest.h>

#include "FightActions.h"
#include "app/AdOverlay.h"
#include "app/BindingRouter.h"
#include "app/DesktopInput.h"
#include "core/World.h"
#include "input/Input.h"
#include "input/InputCodes.h"
#include "mediation/Agent.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/UiSystem.h"
#include "ui/UiTypes.h"

namespace {

using engine::Vec2;
using engine::input::Input;
using engine::input::Key;
using engine::input::PadAxis;
using engine::mediation::Agent;
using engine::render::WindowEvent;

WindowEvent keyEvent(Key key, bool down, bool repeat = false) {
    WindowEvent e;
    e.type = down ? WindowEvent::KeyDown : WindowEvent::KeyUp;
    e.key = static_cast<int>(key);
    e.repeat = repeat;
    return e;
}

WindowEvent stickEvent(PadAxis axis, float value) {
    WindowEvent e;
    e.type = WindowEvent::PadAxis;
    e.padAxis = static_cast<int>(axis);
    e.axisValue = value;
    return e;
}

class DesktopInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ui::registerUiTypes();
        engine::Settings::get().setActions(game::fightActions());
        Input::get().reset();
        Agent::get().reset();
        Agent::get().setPacing(Agent::Pacing::off());  // interstitials on demand
        world.addSystem(&ui);
    }
    void TearDown() override {
        world.removeSystem(&ui);
        Agent::get().reset();
        Input::get().reset();
    }
    void send(const WindowEvent& e) { input.handle(e, viewport); }
    float axis(const char* name) const { return Input::get().hardwareAxis(name); }
    // An interstitial over the window, its close button not lit yet.
    static Agent& showAnAd() {
        Agent& agent = Agent::get();
        agent.setAutoPlay(true);
        agent.init("test");
        agent.loadInterstitial();
        agent.update(1.f);
        agent.showInterstitial();
        return agent;
    }

    Vec2 viewport{1280, 720};
    engine::World world;
    engine::ui::UiSystem ui{world};
    app::AdOverlay ads;
    app::DesktopInput input{ui, ads};
};

TEST(DesktopInputDeadZone, RescalesOutsideAndSilencesInside) {
    struct Case {
        Vec2 stick, expected;
    } cases[] = {
        {{0.1f, 0.1f}, {0, 0}}, {{0, -0.2f}, {0, 0}}, {{0.6f, 0}, {0.5f, 0}},
        {{0, 1}, {0, 1}},       {{-2, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 out = app::DesktopInput::applyDeadZone(c.stick, 0.2f);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(DesktopInputTest, KeysAndSticksMoveAndLook) {
    send(keyEvent(Key::W, true));
    send(keyEvent(Key::D, true));
    input.updateAxes(1.f / 60.f);
    EXPECT_NEAR(axis("Horizontal"), 0.7071f, 1e-3f) << "a diagonal is no faster than a straight line";
    EXPECT_NEAR(axis("Vertical"), 0.7071f, 1e-3f);
    send(keyEvent(Key::W, false));
    send(keyEvent(Key::D, false));
    send(keyEvent(Key::S, true));
    send(keyEvent(Key::A, true));
    input.updateAxes(1.f / 60.f);
    EXPECT_NEAR(axis("Horizontal"), -0.7071f, 1e-3f) << "down and left push the axes the other way";
    EXPECT_NEAR(axis("Vertical"), -0.7071f, 1e-3f);
    send(keyEvent(Key::S, false));
    send(keyEvent(Key::A, false));

    // Pads report down as positive; the game's vertical axis is up-positive.
    send(stickEvent(PadAxis::LeftY, 1.f));
    input.updateAxes(1.f / 60.f);
    EXPECT_FLOAT_EQ(axis("Vertical"), -1.f);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.f);

    // A held look key turns at a rate: twice the frame time, twice the turn.
    send(keyEvent(Key::Right, true));
    input.updateAxes(1.f / 60.f);
    const float perFrame = axis("LookX");
    EXPECT_GT(perFrame, 0.f);
    input.updateAxes(2.f / 60.f);
    EXPECT_NEAR(axis("LookX"), 2.f * perFrame, 1e-5f);

    input.releaseAll();
    input.updateAxes(1.f / 60.f);
    for (const char* name : {"Horizontal", "Vertical", "LookX", "LookY"}) EXPECT_EQ(axis(name), 0.f) << name;
}

// The console's `key W down` goes through the bindings only, never the keyboard: it still walks,
// and a real key held with it is no faster.
TEST_F(DesktopInputTest, AKeyHeldThroughTheBindingsMoves) {
    app::BindingRouter router{ui, engine::Settings::get()};
    app::DesktopInput routed{ui, ads, &router};
    router.keyDown(Key::W);
    router.keyDown(Key::A);
    routed.updateAxes(1.f / 60.f);
    EXPECT_NEAR(axis("Vertical"), 0.7071f, 1e-3f);
    EXPECT_NEAR(axis("Horizontal"), -0.7071f, 1e-3f);
    routed.handle(keyEvent(Key::W, true), viewport);
    router.keyUp(Key::A);
    routed.updateAxes(1.f / 60.f);
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.f);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.f);
    routed.handle(keyEvent(Key::W, false), viewport);
    routed.updateAxes(1.f / 60.f);
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.f);
}

TEST_F(DesktopInputTest, KeysPressTheButtonsWithThatHotkey) {
    engine::GameObject* root = world.createObject("Canvas");
    root->addComponent<engine::ui::Canvas>();
    auto* shield = world.createObject("Shield", root)->addComponent<engine::ui::Button>();
    shield->setHotkey("Space");
    int clicks = 0;
    shield->onClick.addListener([&] { ++clicks; });
    world.awaken(root);

    send(keyEvent(Key::Space, true));
    EXPECT_TRUE(shield->pressed());
    send(keyEvent(Key::Space, true, true));  // auto-repeat changes nothing
    input.updateAxes(1.f / 60.f);            // a world frame sees it held
    send(keyEvent(Key::Space, false));
    EXPECT_FALSE(shield->pressed());
    EXPECT_EQ(clicks, 1);

    // Losing focus lets go of a held button.
    send(keyEvent(Key::Space, true));
    input.releaseAll();
    EXPECT_FALSE(shield->pressed());
}

WindowEvent pointerEvent(WindowEvent::Type type, int id, Vec2 at) {
    WindowEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = at;
    return e;
}

// On a device that draws a few pictures a second a quick tap's press and release come between the
// same two pictures: the release waits until a world frame has seen the button held.
TEST_F(DesktopInputTest, ATapBetweenTwoFramesIsHeldForOneFrame) {
    engine::GameObject* root = world.createObject("Canvas");
    root->addComponent<engine::ui::Canvas>();
    auto* shield = world.createObject("Shield", root)->addComponent<engine::ui::Button>();
    shield->setHotkey("Space");
    shield->setPadButton("A");
    shield->anchorMin = shield->anchorMax = engine::Vec3(0.5f, 0.5f, 0.f);
    shield->offsetMin = engine::Vec3(-50.f, -50.f, 0.f);
    shield->offsetMax = engine::Vec3(50.f, 50.f, 0.f);
    int clicks = 0, presses = 0;
    shield->onClick.addListener([&] { ++clicks; });
    shield->onPress.addListener([&] { ++presses; });
    world.awaken(root);
    ui.setViewport(viewport);
    ui.layout();
    const Vec2 at = shield->rect().centre();

    auto padEvent = [](bool down) {
        WindowEvent e;
        e.type = down ? WindowEvent::PadButtonDown : WindowEvent::PadButtonUp;
        e.padButton = static_cast<int>(engine::input::PadButton::A);
        return e;
    };
    struct Case {
        const char* what;
        WindowEvent down, up;
    } cases[] = {
        {"a finger", pointerEvent(WindowEvent::PointerDown, 1, at),
         pointerEvent(WindowEvent::PointerUp, 1, at)},
        {"the mouse", pointerEvent(WindowEvent::PointerDown, 0, at),
         pointerEvent(WindowEvent::PointerUp, 0, at)},
        {"a key", keyEvent(Key::Space, true), keyEvent(Key::Space, false)},
        {"a pad button", padEvent(true), padEvent(false)},
    };
    for (const Case& c : cases) {
        clicks = presses = 0;
        send(c.down);
        send(c.up);
        EXPECT_TRUE(shield->pressed()) << c.what << ": still held after its release";
        EXPECT_EQ(clicks, 0) << c.what;
        input.updateAxes(1.f / 60.f);
        EXPECT_TRUE(shield->pressed()) << c.what << ": the next frame sees it held";
        input.updateAxes(1.f / 60.f);
        EXPECT_FALSE(shield->pressed()) << c.what << ": and the one after that released";
        EXPECT_EQ(clicks, 1) << c.what;
        EXPECT_EQ(presses, 1) << c.what;

        // Two taps within one picture: both count, the first lift played before the second press.
        send(c.down);
        send(c.up);
        send(c.down);
        send(c.up);
        input.updateAxes(1.f / 60.f);
        input.updateAxes(1.f / 60.f);
        EXPECT_FALSE(shield->pressed()) << c.what;
        EXPECT_EQ(clicks, 3) << c.what;
        EXPECT_EQ(presses, 3) << c.what;
    }

    // A move key tapped between two frames moves the fighter for one frame.
    send(keyEvent(Key::W, true));
    send(keyEvent(Key::W, false));
    input.updateAxes(1.f / 60.f);
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.f);
    input.updateAxes(1.f / 60.f);
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.f);

    // Losing focus lets go at once of a tap still waiting for its frame.
    send(keyEvent(Key::Space, true));
    send(keyEvent(Key::Space, false));
    input.releaseAll();
    EXPECT_FALSE(shield->pressed());
}

// A button that carries an action's name shows the key and pad button bound to the action now; one
// that carries a key's name shows that key.
TEST_F(DesktopInputTest, ButtonsShowTheKeyAndPadButtonThatPressThem) {
    engine::Settings settings(game::fightActions());
    app::BindingRouter router(ui, settings);
    engine::GameObject* root = world.createObject("Canvas");
    root->addComponent<engine::ui::Canvas>();
    auto button = [&](const char* name, const char* hotkey, const char* pad) {
        auto* b = world.createObject(name, root)->addComponent<engine::ui::Button>();
        b->setHotkey(hotkey);
        b->setPadButton(pad);
        return b;
    };
    auto* punch = button("Punch", "Punch1", "Punch1");
    auto* pause = button("Pause", "Pause", "Pause");
    auto* next = button("Next", "Enter", "A");
    world.awaken(root);

    router.labelButtons(world);
    EXPECT_EQ(punch->keyHint, "J / X");
    EXPECT_EQ(pause->keyHint, "Esc / Start");
    EXPECT_EQ(next->keyHint, "Enter / A");
    settings.setKey(game::actionOf(game::FightAction::Punch1), Key::U);
    router.labelButtons(world);
    EXPECT_EQ(punch->keyHint, "U / X") << "a rebind shows at once";
    // On a touch screen a finger presses the button itself: no keys under any of them, and back
    // when the keyboard is the way in again.
    engine::Platform::get().setTouchScreen(true);
    router.labelButtons(world);
    EXPECT_EQ(punch->keyHint, "");
    EXPECT_EQ(pause->keyHint, "");
    EXPECT_EQ(next->keyHint, "");
    engine::Platform::get().setTouchScreen(false);
    router.labelButtons(world);
    EXPECT_EQ(next->keyHint, "Enter / A");
}

TEST_F(DesktopInputTest, AFullScreenAdKeepsInputFromTheGame) {
    Agent& agent = showAnAd();
    ASSERT_TRUE(agent.covering());

    send(keyEvent(Key::W, true));
    input.updateAxes(1.f / 60.f);
    EXPECT_EQ(axis("Vertical"), 0.f);

    // Its close button wakes up after a while; Escape or a click on it closes the ad then.
    send(keyEvent(Key::Escape, true));
    EXPECT_TRUE(agent.covering());
    agent.update(5.f);
    WindowEvent click;
    click.type = WindowEvent::PointerDown;
    click.position = app::AdOverlay::closeButton(viewport).centre();
    send(click);
    EXPECT_FALSE(agent.covering());
}

}  // namespace

// An ad's Close is its one button: a menu key shows the focus ring on it once it is lit, and the
// pad's A presses it as Enter does.
TEST_F(DesktopInputTest, AnAdsCloseTakesTheMenuKeys) {
    struct Outlines : engine::render::UiPainter {
        int count = 0;
        void rect(Vec2, Vec2, engine::Vec4, float) override {}
        void rectOutline(Vec2, Vec2, engine::Vec4, float, float) override { ++count; }
        void circle(Vec2, float, engine::Vec4) override {}
        void circleOutline(Vec2, float, engine::Vec4, float) override {}
        void text(Vec2, float, engine::Vec4, std::string_view) override {}
        Vec2 textSize(float, std::string_view t) override { return Vec2(8.f * float(t.size()), 10.f); }
    };
    auto outlines = [&] {
        Outlines p;
        ads.paint(p, viewport, ui.focus().ringVisible());
        return p.count;
    };
    Agent& agent = showAnAd();
    ASSERT_TRUE(agent.covering());
    const int plain = outlines();
    send(keyEvent(Key::Down, true));
    EXPECT_TRUE(ui.focus().ringVisible());
    EXPECT_EQ(outlines(), plain) << "no ring on a Close that cannot be pressed yet";
    agent.update(5.f);
    EXPECT_GT(outlines(), plain);

    WindowEvent a;
    a.type = WindowEvent::PadButtonDown;
    a.padButton = static_cast<int>(engine::input::PadButton::A);
    send(a);
    EXPECT_FALSE(agent.covering());
}
