// Keys and pad buttons onto the UI through the player's bindings. A rebind in progress takes the
// input. While a menu is up the menu keys move and press its focus (arrows, Tab and Shift+Tab, the
// d-pad; Enter and A press; B does what Esc does). Otherwise the buttons whose hotkey is the key's
// own name are pressed (Enter and Escape on the dialogs and end screens), and so are the buttons of
// the action bound to it: a button that carries an action's name (one of the settings' action table)
// as hotkey and pad button.
#pragma once

#include <array>

#include "core/Math.h"
#include "input/InputCodes.h"
#include "platform/Settings.h"
#include "ui/FocusNavigator.h"

namespace engine {
class World;
}
namespace engine::ui {
class UiSystem;
}

namespace app {

class BindingRouter {
  public:
    BindingRouter(engine::ui::UiSystem& ui, engine::Settings& settings);

    // True when a rebind took the key: the caller then ignores its release too.
    bool keyDown(engine::input::Key key);
    void keyUp(engine::input::Key key);
    bool padDown(engine::input::PadButton button);
    void padUp(engine::input::PadButton button);
    // A held key's auto-repeat: only the menu keys repeat.
    void keyRepeat(engine::input::Key key);
    // The menu focus one step (the left stick's push); false when no menu is up.
    bool navigate(engine::ui::FocusNavigator::Move move);

    engine::Settings& settings() { return settings_; }
    engine::ui::UiSystem& ui() { return ui_; }

    // The move that the held keys and pad buttons of the move actions make (length at most 1): what
    // the console's `key W down` holds, as a held W on the keyboard does.
    engine::Vec2 heldMove() const;

    // Writes on every button with a hotkey the key and pad button that press it now (the keyHint
    // line), when the bindings changed or another scene was loaded since the last call; otherwise
    // does nothing. The desktop calls it before drawing.
    void labelButtons(const engine::World& world);

  private:
    using Action = engine::Settings::Action;
    static constexpr int kKeys = static_cast<int>(engine::input::Key::Count);
    static constexpr int kPadButtons = static_cast<int>(engine::input::PadButton::Count);

    engine::ui::UiSystem& ui_;
    engine::Settings& settings_;
    // The action each held input pressed, so a rebind while it is held still lets go of it.
    std::array<Action, kKeys> keyAction_;
    std::array<Action, kPadButtons> padAction_;
    // Enter and A pressed the focus, not their hotkeys: their release clicks it.
    std::array<bool, kKeys> keyPressedFocus_{};
    std::array<bool, kPadButtons> padPressedFocus_{};
    // B pressed what Esc presses, with Esc's action: its release lets go of that.
    Action backAction_ = engine::Settings::kNoAction;
    bool backAsEscape_ = false;
    bool shiftHeld_[2] = {false, false};
    std::uint32_t labelledRevision_ = 0;
    std::uint64_t labelledScene_ = 0;
    unsigned labelledTouch_ = 0;
    bool labelled_ = false;
};

}  // namespace app
