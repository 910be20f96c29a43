/*
 * Sends each key or pad press through a fixed order of takers: a rebind in progress, a move of the
 * menu focus, a press of the focused control, and last the UI's hotkeys and bound actions. A press
 * that gets as far as the focus or the UI is noted in a slot for that input, and the release reads
 * the slot instead of asking the bindings again. Presses and releases must therefore arrive in
 * pairs. The same slots tell which move actions are held, and the button hints are refreshed
 * separately from the current bindings.
 */
#include "app/BindingRouter.h"

#include "platform/Platform.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/UiSystem.h"

namespace app {

using engine::Settings;
using engine::input::Key;
using engine::input::PadButton;

// The router keeps references, and the lambda given to the UI holds settings by reference too, so
// settings must outlive both uses. The two action arrays have no initialisers; unfilled, heldMove
// would look up garbage actions.
BindingRouter::BindingRouter(engine::ui::UiSystem& ui, Settings& settings) : ui_(ui), settings_(settings) {
    keyAction_.fill(Settings::kNoAction);
    padAction_.fill(Settings::kNoAction);
    ui_.setActionNames([&settings](std::string_view name) { return settings.actionFromName(name); });
}

engine::Vec2 BindingRouter::heldMove() const {
    engine::Vec2 move(0.f);
    auto add = [&](Action a) {
        // kNoAction is ruled out before it can reach action(), and a null axis before a
        // string_view is built from it, which would be undefined.
        if (a == Settings::kNoAction || !settings_.action(a).axis) return;
        const std::string_view axis = settings_.action(a).axis;
        if (axis == engine::input::kMoveXAxis) move.x += settings_.action(a).direction;
        if (axis == engine::input::kMoveYAxis) move.y += settings_.action(a).direction;
    };
    for (Action a : keyAction_) add(a);
    for (Action a : padAction_) add(a);
    // Two inputs held for the same direction add up to 2, so each axis is clamped before the
    // length is limited; otherwise (2, 1) would lean towards x. A diagonal (1, 1) becomes about
    // (0.71, 0.71), and opposite directions cancel out.
    move = glm::clamp(move, engine::Vec2(-1.f), engine::Vec2(1.f));
    const float length = glm::length(move);
    return length > 1.f ? move / length : move;
}

namespace {

using Move = engine::ui::FocusNavigator::Move;

// The menu move of a key or d-pad button, or false.
bool moveOf(Key key, bool shift, Move& out) {
    switch (key) {
        case Key::Up:
            out = Move::Up;
            return true;
        case Key::Down:
            out = Move::Down;
            return true;
        case Key::Left:
            out = Move::Left;
            return true;
        case Key::Right:
            out = Move::Right;
            return true;
        case Key::Tab:
            out = shift ? Move::Previous : Move::Next;
            return true;
        default:
            return false;
    }
}

bool moveOf(PadButton button, Move& out) {
    switch (button) {
        case PadButton::DpadUp:
            out = Move::Up;
            return true;
        case PadButton::DpadDown:
            out = Move::Down;
            return true;
        case PadButton::DpadLeft:
            out = Move::Left;
            return true;
        case PadButton::DpadRight:
            out = Move::Right;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool BindingRouter::navigate(Move move) {
    return ui_.focus().move(move);
}

bool BindingRouter::keyDown(Key key) {
    const int code = static_cast<int>(key);
    // Keeps every array index below in range. Code 0 is refused for keys, while padDown accepts it
    // for buttons.
    if (code <= 0 || code >= kKeys) return false;
    if (settings_.offerKey(key)) return true;
    // Each Shift has its own flag, so letting go of one while the other is down still leaves
    // Shift+Tab working. The key then carries on and can trigger a binding as well.
    if (key == Key::LeftShift || key == Key::RightShift) shiftHeld_[key == Key::RightShift] = true;
    // A menu key moves the focus and is done; the arrows look around only where no menu is up.
    if (Move m; moveOf(key, shiftHeld_[0] || shiftHeld_[1], m) && navigate(m)) return true;
    const auto at = static_cast<std::size_t>(code);
    // If the focus does not take the press, Enter goes on to the hotkeys. If it does, the UI's own
    // keyDown is never called, and the flag makes keyUp release the focus instead.
    if (key == Key::Enter && ui_.focus().press()) {
        keyPressedFocus_[at] = true;
        return false;
    }
    const Action a = settings_.actionForKey(key);
    // Remembered for keyUp and heldMove. If the key is rebound while held, its release still goes
    // to the action stored here.
    keyAction_[at] = a;
    ui_.keyDown(key, a);
    return false;
}

// Repeats never press the focus or run an action, so holding Enter or an action key presses it
// just once.
void BindingRouter::keyRepeat(Key key) {
    if (Move m; moveOf(key, shiftHeld_[0] || shiftHeld_[1], m)) navigate(m);
}

void BindingRouter::keyUp(Key key) {
    const int code = static_cast<int>(key);
    if (code <= 0 || code >= kKeys) return;
    if (key == Key::LeftShift || key == Key::RightShift) shiftHeld_[key == Key::RightShift] = false;
    const auto at = static_cast<std::size_t>(code);
    if (keyPressedFocus_[at]) {
        keyPressedFocus_[at] = false;
        ui_.focus().release();
        return;
    }
    // A reference, so the reset below clears the slot itself and heldMove stops counting the key.
    Action& a = keyAction_[at];
    ui_.keyUp(key, a);
    a = Settings::kNoAction;
}

bool BindingRouter::padDown(PadButton button) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtons) return false;
    if (settings_.offerPadButton(button)) return true;
    if (Move m; moveOf(button, m) && navigate(m)) return true;
    const auto at = static_cast<std::size_t>(code);
    if (button == PadButton::A && ui_.focus().press()) {
        padPressedFocus_[at] = true;
        return false;
    }
    const Action a = settings_.actionForPadButton(button);
    padAction_[at] = a;
    // In a menu B is the way back: what Esc would press, unless a button answers B itself.
    if (!ui_.padButtonDown(button, a) && button == PadButton::B && ui_.focus().active()) {
        // Escape's action is stored at the press for the same reason as the slots. The result of
        // keyDown decides whether padUp sends a matching Escape release.
        backAction_ = settings_.actionForKey(Key::Escape);
        backAsEscape_ = ui_.keyDown(Key::Escape, backAction_);
    }
    return false;
}

void BindingRouter::padUp(PadButton button) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtons) return;
    const auto at = static_cast<std::size_t>(code);
    if (padPressedFocus_[at]) {
        padPressedFocus_[at] = false;
        ui_.focus().release();
        return;
    }
    Action& a = padAction_[at];
    ui_.padButtonUp(button, a);
    a = Settings::kNoAction;
    // B's own release has already been sent above; Escape's follows because the press sent both.
    if (button == PadButton::B && backAsEscape_) {
        backAsEscape_ = false;
        ui_.keyUp(Key::Escape, backAction_);
    }
}

// Walks every component in the world, so the work is skipped until the bindings, the scene or the
// touch state change. The labelled_ flag forces the first pass even if all the counters still
// match their initial zeros. A button added without a scene load gets its hint when one of the
// counters next changes.
void BindingRouter::labelButtons(const engine::World& world) {
    const engine::Platform& platform = engine::Platform::get();
    if (labelled_ && labelledRevision_ == settings_.revision() && labelledScene_ == world.sceneLoads() &&
        labelledTouch_ == platform.touchRevision())
        return;
    labelled_ = true;
    labelledTouch_ = platform.touchRevision();
    labelledRevision_ = settings_.revision();
    labelledScene_ = world.sceneLoads();
    for (const auto& object : world.objects())
        for (const auto& component : object->components()) {
            auto* button = dynamic_cast<engine::ui::Button*>(component.get());
            if (!button || button->hotkey().empty()) continue;
            // A finger presses the button itself: a key under it would only puzzle.
            if (platform.touchScreen()) {
                button->keyHint.clear();
                continue;
            }
            // A button names an action, or, on the dialogs, the key itself.
            const auto& t = ui_.triggersOf(*button);
            // An action's current binding wins over a key or pad button named directly.
            const Key key = t.keyAction != Settings::kNoAction ? settings_.binding(t.keyAction).key : t.key;
            const PadButton pad =
                t.padAction != Settings::kNoAction ? settings_.binding(t.padAction).padButton : t.pad;
            std::string hint(key == Key::Escape ? "Esc" : engine::input::keyName(key));
            // An action with no key shows the pad button alone, with no separator. Escape plus a
            // pad button reads "Esc / " and the button's name.
            if (key == Key::Unknown) hint.clear();
            if (pad != PadButton::Count)
                hint += (hint.empty() ? "" : " / ") + std::string(engine::input::padButtonName(pad));
            button->keyHint = hint;
        }
}

}  // namespace app
