// Maps the window's mouse, touch, keyboard and gamepad events onto the one input layer the game
// reads: UI pointer events, UI hotkeys and pad buttons, and the hardware movement and look axes.
//
//   mouse (left button) and touch -> UI pointers (0 the mouse, fingers from 1)
//   the move bindings / left stick -> "Horizontal", "Vertical" (up positive): every action whose
//                                     table entry pushes one of them, by its key or pad button
//   arrow keys / right stick       -> "LookX", "LookY" (while a menu is up the arrows, Tab, the
//                                     d-pad and the left stick move its focus instead)
//   every key and pad button       -> through the bindings (BindingRouter): its own name and its
//                                     action's name as UI hotkeys ("Enter" and its action's), or a rebind
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "input/InputCodes.h"
#include "render/WindowEvent.h"

namespace engine::ui {
class UiSystem;
}

namespace app {

class AdOverlay;
class BindingRouter;

class DesktopInput {
  public:
    static constexpr float kStickDeadZone = 0.2f;
    // Look speed of a held arrow key or a full stick, in look-area units per 1/60 s.
    static constexpr float kLookRate = 0.8f;
    // The left stick through a menu: a push past kStickNavPush moves the focus once, then again
    // after the first repeat and every repeat while held; below kStickNavRelease it lets go.
    static constexpr float kStickNavPush = 0.6f;
    static constexpr float kStickNavRelease = 0.3f;
    static constexpr float kStickNavFirstRepeat = 0.45f;  // seconds
    static constexpr float kStickNavRepeat = 0.15f;

    // Without a router the keys go through the process-wide settings' bindings.
    DesktopInput(engine::ui::UiSystem& ui, const AdOverlay& ads, BindingRouter* router = nullptr);
    ~DesktopInput();

    // Routes one event; `viewport` is the drawing area in window pixels.
    void handle(const engine::render::WindowEvent& e, engine::Vec2 viewport);
    // Once a frame before the world runs: the releases held back for it (below), then the hardware
    // axes from what is held, for a frame of dt.
    //
    // A release that comes before any world frame has seen its press waits for one frame: on a
    // device that draws a few pictures a second a quick tap has its press and release between the
    // same two pictures, and the game would never see the shield raised or a move key held.
    void updateAxes(float dt);
    // Lets go of every key, pad button, stick and pointer (the window lost focus, the console opened).
    void releaseAll();

    // A radial dead zone: inside it the stick reads 0, outside the rest of the range is rescaled.
    static engine::Vec2 applyDeadZone(engine::Vec2 stick, float deadZone);

  private:
    static constexpr int kKeys = static_cast<int>(engine::input::Key::Count);
    static constexpr int kPads = 8;
    static constexpr int kPadAxes = static_cast<int>(engine::input::PadAxis::Count);
    static constexpr int kPadButtons = static_cast<int>(engine::input::PadButton::Count);
    static constexpr int kPointers = 16;

    // One key, pad button or pointer: held; pressed since the last world frame (fresh); released
    // but held back until a frame has seen the press (late).
    struct Hold {
        bool held = false, fresh = false, late = false;
    };
    // A press or release of a key or pad button: `press` hands it to the bindings (true when a rebind
    // took it), `release` lets go there. A release held back is played before anything else of it.
    template <class Press, class Release>
    void change(Hold& h, bool down, Press press, Release release);
    void key(int code, bool down, bool repeat);
    // Plays the releases held back for presses that a world frame has now seen (all, with `all`);
    // then every press so far counts as seen.
    void settleReleases(bool all);
    void releasePointer(int id);
    void padButton(int pad, int button, bool down);
    bool held(engine::input::Key k) const { return keys_[static_cast<std::size_t>(k)].held; }
    bool padHeld(engine::input::PadButton b) const;
    engine::Vec2 stick(engine::input::PadAxis x, engine::input::PadAxis y) const;
    // An action that pushes a move axis while its key or pad button is held.
    struct MovePush {
        engine::input::Key key;
        engine::input::PadButton pad;
        int axis;  // 0 horizontal, 1 vertical
        float direction;
    };
    // The move pushes of the bindings, read again when the bindings change.
    void refreshMoveBindings();
    void stickThroughMenu(engine::Vec2 stick, float dt);
    bool held(const MovePush& push) const;

    engine::ui::UiSystem& ui_;
    const AdOverlay& ads_;
    std::unique_ptr<BindingRouter> ownRouter_;
    BindingRouter& router_;
    std::vector<MovePush> movePushes_;
    std::uint32_t moveRevision_ = 0;
    bool moveBindingsRead_ = false;
    std::array<Hold, kKeys> keys_{};
    std::array<std::array<float, kPadAxes>, kPads> padAxes_{};
    std::array<std::array<Hold, kPadButtons>, kPads> padButtons_{};
    std::array<Hold, kPointers> pointers_{};
    std::array<engine::Vec2, kPointers> pointerAt_{};
    bool anyLate_ = false;  // some Hold is late
    int stickMove_ = -1;    // the menu move the stick holds, or -1
    float stickWait_ = 0.f;
};

}  // namespace app
