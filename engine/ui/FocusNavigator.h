// Menus without a pointer: one button of the screen has the focus, the arrow keys, the d-pad and
// the stick move it to the nearest button that way, Tab and Shift+Tab walk the screen's order, and
// Enter or the pad's A presses and clicks it.
//
//   [Candidates] a button a pointer could press now: active, interactable, painted, not covered by
//                a panel in front, and `focusable` (the fight's own controls are not: there the
//                arrows look around and A raises the shield)
//   [Focus]      starts on the screen's main button (`defaultFocus`, else the one Enter presses,
//                else the first); a focused button that goes (hidden, greyed, covered) hands the
//                focus back to the button that had it before its panel opened, or to the main one
//   [Moves]      arrows: the nearest candidate that lies that way (in its row or column, or within
//                45 degrees of it), closest in line first; Tab: the next in hierarchy order, wrapping
//   [Ring]       painted round the focused button once a menu key is used (the first one only shows
//                it); a mouse move or a touch hides it until a key is used again
//
// Nothing runs per frame: the focus is checked when it is asked for, painted or moved.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "render/UiPainter.h"
#include "ui/UiRect.h"

namespace engine::ui {

class Button;
class UiSystem;

class FocusNavigator {
  public:
    enum class Move { Up, Down, Left, Right, Next, Previous };

    explicit FocusNavigator(UiSystem& ui) : ui_(ui) {}

    // Whether some button can take the focus now: a menu, a dialog or a screen is up.
    bool active();
    // The focused button, moved first if the last one can no longer be pressed; null when none can.
    Button* focused();
    // Moves the focus (a first key after the mouse only shows the ring where the focus is). False when
    // no button can take it, so the key can do what it does elsewhere.
    bool move(Move m);
    // Enter / A down and up: the focused button is pressed, then clicked on release, as a hotkey is.
    bool press();
    bool release();

    bool ringVisible() const { return ringVisible_; }
    void setRingVisible(bool visible) { ringVisible_ = visible; }

    // The candidates that the arrows cannot reach from the screen's main button: every one of them
    // is a button a keyboard or pad player could never press.
    std::vector<Button*> unreachable();

    void paint(render::UiPainter& painter);
    // A new scene starts with its own main button.
    void forget();

  private:
    static constexpr int kMaxReturns = 8;

    const std::vector<Button*>& gather();
    bool isCandidate(const Button* b) const;
    Button* mainButton() const;
    // The candidate the arrow `m` leads to from `from`, or null.
    Button* neighbour(const Button& from, Move m) const;
    void focus(Button* b);

    UiSystem& ui_;
    std::vector<Button*> candidates_;  // refilled by gather(), never shrunk
    Ref<Button> focused_;
    Ref<Button> pressed_;
    // The buttons that had the focus when a panel over them took it, latest last.
    std::array<Ref<Button>, kMaxReturns> returns_{};
    int returnCount_ = 0;
    bool ringVisible_ = false;  // a mouse or a finger needs none
};

}  // namespace engine::ui
