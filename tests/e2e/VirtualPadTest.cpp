// A gamepad through the whole desktop path, with no device attached: SDL's virtual joystick is seen
// by the window as a pad, its buttons and stick become the window's events, and the desktop input
// moves and presses the menu focus with them. Needs a display (the window), as every window test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FightActions.h"
#include "app/AdOverlay.h"
#include "app/DesktopInput.h"
#include "core/World.h"
#include "input/Input.h"
#include "mediation/Agent.h"
#include "render/backend/Window.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/UiSystem.h"
#include "ui/UiTypes.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::render::WindowEvent;
using engine::ui::Button;

constexpr float kFrame = 1.f / 60.f;

class VirtualPadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ui::registerUiTypes();
        engine::Settings::get().setActions(game::fightActions());
        engine::input::Input::get().reset();
        engine::mediation::Agent::get().reset();
        // The window is hidden and so never has the focus: let the pad's events through anyway.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string error;
        engine::render::WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        window = engine::render::Window::create("pad test", 320, 240, error, options);
        if (!window) {
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
                FAIL() << "no display: " << error;
            GTEST_SKIP() << "no display: " << error;
        }
        world.addSystem(&ui);
        GameObject* root = world.createObject("Canvas");
        root->addComponent<engine::ui::Canvas>();
        for (const char* name : {"Play", "Options", "Quit"}) column(root, name);
        buttons["Play"]->defaultFocus = true;
        // Turned by a shoulder button, as the carousel is; and a way back that Esc (and so B) presses.
        buttons["Next"] = place(root, "Next", 700, 100);
        buttons["Next"]->setPadButton("RightShoulder");
        buttons["Back"] = place(root, "Back", 700, 500);
        buttons["Back"]->setHotkey("Escape");
        world.awaken(root);
        world.frame(kFrame);

        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                     SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        bool added = false;
        for (int k = 0; k < 20 && !added; ++k)
            for (const WindowEvent& e : pump()) added |= e.type == WindowEvent::PadAdded;
        ASSERT_TRUE(added) << "the window never saw the virtual pad as a gamepad";
    }
    void TearDown() override {
        if (pad) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
            SDL_JoystickClose(pad);
            for (int k = 0; k < SDL_NumJoysticks(); ++k)
                if (SDL_JoystickGetDeviceInstanceID(k) == id) SDL_JoystickDetachVirtual(k);
        }
        if (window) world.removeSystem(&ui);
        engine::mediation::Agent::get().reset();
        engine::input::Input::get().reset();
    }

    using GameObject = engine::GameObject;
    Button* place(GameObject* root, const std::string& name, float x, float y) {
        GameObject* o = world.createObject(name, root);
        Button* b = o->addComponent<Button>();
        b->anchorMin = b->anchorMax = Vec3(0.f);
        b->offsetMin = Vec3(x, y, 0.f);
        b->offsetMax = Vec3(x + 240.f, y + 70.f, 0.f);
        b->onClick.addListener([this, name] { clicks[name]++; });
        return b;
    }
    void column(GameObject* root, const char* name) {
        buttons[name] = place(root, name, 100, 100 + 150.f * static_cast<float>(buttons.size()));
    }

    // What the window has for the desktop input now, handed to it as the game's loop does.
    std::vector<WindowEvent> pump() {
        std::vector<WindowEvent> events;
        window->pollEvents(events);
        for (const WindowEvent& e : events) input.handle(e, viewport);
        input.updateAxes(kFrame);
        return events;
    }
    void button(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        pump();
        SDL_JoystickSetVirtualButton(pad, b, 0);
        pump();
        pump();  // a release waits for a frame that saw the press
    }
    void stick(float y) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y * 32767.f));
        pump();
    }
    std::string focused() {
        Button* b = ui.focus().focused();
        return b ? b->gameObject().name() : "-";
    }

    Vec2 viewport{1280, 720};
    std::unique_ptr<engine::render::Window> window;
    SDL_Joystick* pad = nullptr;
    engine::World world;
    engine::ui::UiSystem ui{world};
    app::AdOverlay ads;
    app::DesktopInput input{ui, ads};
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
};

TEST_F(VirtualPadTest, TheDpadTheStickAndTheFaceButtonsWorkTheMenu) {
    EXPECT_EQ(focused(), "Play");
    EXPECT_FALSE(ui.focus().ringVisible());
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(ui.focus().ringVisible()) << "the first press shows the focus";
    EXPECT_EQ(focused(), "Play");
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "Options");
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks["Options"], 1);
    EXPECT_EQ(clicks["Play"], 0);

    // The stick: one push is one step; held, it walks on after a pause; let go, it rests.
    stick(-1.f);
    EXPECT_EQ(focused(), "Play") << "the pad's up is the stick's negative";
    stick(0.f);
    stick(1.f);
    EXPECT_EQ(focused(), "Options");
    for (int k = 0; k < 30; ++k) pump();  // past the first repeat, short of the second
    EXPECT_EQ(focused(), "Quit") << "a held stick repeats";
    stick(0.f);

    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused(), "Back");
    button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focused(), "Next");
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(clicks["Next"], 1) << "a shoulder presses the button it names, wherever the focus is";
    button(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(clicks["Back"], 1) << "B goes back as Esc does";
    EXPECT_EQ(clicks["Quit"], 0);
    EXPECT_EQ(clicks["Play"], 0);
}

// In a fight nothing takes the focus: the d-pad is the move it is bound to, A the shield.
TEST_F(VirtualPadTest, WithNoMenuUpTheDpadMovesTheFighter) {
    for (auto& [name, b] : buttons) b->focusable = false;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    pump();
    EXPECT_FLOAT_EQ(engine::input::Input::get().hardwareAxis(engine::input::kMoveYAxis), 1.f);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    pump();
    pump();
    EXPECT_FLOAT_EQ(engine::input::Input::get().hardwareAxis(engine::input::kMoveYAxis), 0.f);
    EXPECT_EQ(focused(), "-");
}

}  // namespace
