// The UI in the frame: lays out every canvas of its world, routes pointers, keys and pad buttons
// to the controls, and paints.
//
//   [Layout]   canvases by sort order; each element inside its parent element's rect
//   [Pointers] the topmost element under a press decides; joysticks, look areas and buttons keep
//              the pointer until it lifts, so several fingers work at once
//   [Keys]     hotkeys and pad buttons press, release and click the matching buttons
//   [Focus]    the menu keys' focus (FocusNavigator), its ring painted over everything
//   [Paint]    hierarchy order, canvases by sort order; never called headless
//
// The front end owns it: construct it with the world, add it with world.addSystem(&ui), feed it
// the viewport size and events, and call paint() with the renderer's painter each frame.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"
#include "core/System.h"
#include "input/InputCodes.h"
#include "render/UiPainter.h"
#include "ui/Button.h"
#include "ui/FocusNavigator.h"
#include "ui/UiRect.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class UiElement;

class UiSystem : public System {
  public:
    static constexpr int kMaxPointers = 16;

    explicit UiSystem(World& world, Vec2 viewportSize = Vec2(1280.f, 720.f));

    void setViewport(Vec2 size);
    Vec2 viewport() const { return viewport_; }
    float scale() const;  // window pixels per reference pixel
    // Window pixels kept clear at each edge (left, top, right, bottom): a phone's notch and rounded
    // corners. The canvases are laid out, and scaled, inside what is left.
    void setSafeInsets(Vec2 topLeft, Vec2 bottomRight);
    UiRect safeArea() const;

    // Window pixels. pointerDown() says whether the UI took the press (the game ignores it then).
    bool pointerDown(int id, Vec2 pos);
    void pointerMove(int id, Vec2 pos);
    void pointerUp(int id, Vec2 pos);
    bool pointerOverUi(Vec2 pos);

    // A key or pad button presses the buttons it names, and those of the rebindable action it is
    // bound to (`action`, an index of the action table, or -1). True when some button took it.
    bool keyDown(input::Key key, int action = -1);
    bool keyUp(input::Key key, int action = -1);
    bool padButtonDown(input::PadButton button, int action = -1);
    bool padButtonUp(input::PadButton button, int action = -1);
    // How a button's action name becomes an index of the action table (-1 for none); without it
    // no button answers an action. The scene's names are resolved again after a change.
    void setActionNames(std::function<int(std::string_view)> actionNamed);
    // The button's hotkey and pad button as codes, resolved against the action table.
    const Button::Triggers& triggersOf(Button& button);

    FocusNavigator& focus() { return focus_; }
    // Every focusable button a pointer could press now (active, interactable, painted, not covered
    // by a panel in front), in hierarchy order, canvases by sort order.
    void pressableButtons(std::vector<Button*>& out);

    // Recomputes every rect now. Every query below (pointers, keys, elementAt) lays out first.
    void layout();
    // Whether the frame's draw step lays out (on by default). The game's front ends switch it off:
    // a headless frame needs no rects until something asks, and a window lays out once, right
    // before it paints.
    void setLayoutEachFrame(bool on) { layoutEachFrame_ = on; }
    // The topmost active element under `pos` that catches pointers, or null.
    UiElement* elementAt(Vec2 pos);
    void paint(render::UiPainter& painter);

    void frameStart(float unscaledDt) override;
    void draw() override;
    void sceneUnloading() override;

  private:
    struct Capture {
        bool used = false;
        int id = 0;
        Ref<UiElement> control;
        Vec2 last{0.f};
    };
    struct Hit {
        UiElement* element = nullptr;
        UiElement* control = nullptr;  // the button, joystick or look area that handles it
    };

    const std::vector<Canvas*>& sortedCanvases();
    Hit hitTest(Vec2 pos);
    Capture* findCapture(int id);
    bool holdButtons(int code, int action, bool pad, bool down);

    World& world_;
    Vec2 insetMin_{0.f}, insetMax_{0.f};
    Vec2 viewport_;
    std::vector<Canvas*> order_;  // this world's canvases, bottom first; refilled, never shrunk
    std::array<Capture, kMaxPointers> captures_{};
    bool layoutEachFrame_ = true;
    std::function<int(std::string_view)> actionNamed_;
    unsigned actionNamesGeneration_ = 0;
    FocusNavigator focus_{*this};
};

}  // namespace engine::ui
