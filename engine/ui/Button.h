// A button: pointer, hotkey and pad button all press, release and click it. Its events are bound in
// scenes (or added in code with onClick.addListener).
//
// Looks: normal; pressed (darker, slightly smaller); not interactable (greyed, half alpha).
#pragma once

#include <cstdint>
#include <string>

#include "core/Event.h"
#include "input/InputCodes.h"
#include "ui/UiElement.h"

namespace engine::ui {

class Button : public UiElement {
  public:
    // Who is holding the button down besides a pointer.
    enum HoldSource : std::uint8_t { kHoldKey = 1, kHoldPad = 2, kHoldFocus = 4 };

    bool interactable = true;
    // Whether the menu keys may focus it (off for the fight's own controls, which their bindings
    // press), and whether a screen's focus starts on it.
    bool focusable = true;
    bool defaultFocus = false;
    std::string label;
    float fontSize = 28.f;  // reference pixels
    float rounding = 12.f;  // reference pixels
    Vec3 labelColor{1.f, 1.f, 1.f};
    Event onClick;
    Event onPress;
    Event onRelease;
    // What presses it besides a pointer, as its scene names them: a key ("J", "Space", "Escape") or
    // a pad button ("A", "Start") of its own, or the name of a rebindable action ("Jump"), whose
    // binding presses it. Empty for none.
    const std::string& hotkey() const { return hotkey_; }
    const std::string& padButton() const { return padButton_; }
    void setHotkey(std::string name);
    void setPadButton(std::string name);
    // The names made codes; `action` is an index of the action table, or -1.
    struct Triggers {
        input::Key key = input::Key::Unknown;
        int keyAction = -1;
        input::PadButton pad = input::PadButton::Count;
        int padAction = -1;
    };
    // The names resolved once, against `actionNamed` (an action's index by name, -1 for none); again
    // only when a name or the table's `generation` changes.
    template <class ActionNamed>
    const Triggers& triggers(ActionNamed actionNamed, unsigned generation);
    // A small second line under the label: the key and pad button that press it ("J / X"). The
    // desktop front end fills it from the player's bindings; empty draws nothing.
    std::string keyHint;

    static void reflect(TypeBuilder<Button>& t);

    // Runs on every click that reaches the listeners (the front end plays the click sound).
    static void (*clickFeedback)();

    // The operations "Click", "PointerDown" and "PointerUp".
    void click();        // onClick, when active and interactable
    void pointerDown();  // pressed look and onPress, when active and interactable
    void pointerUp();    // onRelease and the pressed look off
    bool pressed() const { return pressed_; }

    // A key or pad button going down presses; coming up releases and clicks. Repeats are ignored.
    bool beginHold(HoldSource source);
    bool endHold(HoldSource source);

    void onDisable() override;
    void paint(render::UiPainter& painter) const override;
    // Where the label goes (the top of the button when a key hint sits under it) and at what
    // pixel size, as paint() draws it unpressed.
    UiRect labelBox() const;
    float labelSize() const { return fontSize * layoutScale(); }

  private:
    bool hintShown(const UiRect& r) const;
    UiRect labelBox(const UiRect& r) const;
    std::string hotkeyName() const { return hotkey_; }
    std::string padButtonName() const { return padButton_; }

    bool pressed_ = false;
    std::uint8_t held_ = 0;
    std::string hotkey_;
    std::string padButton_;
    Triggers triggers_;
    bool resolved_ = false;
    unsigned resolvedGeneration_ = 0;
};

template <class ActionNamed>
const Button::Triggers& Button::triggers(ActionNamed actionNamed, unsigned generation) {
    if (resolved_ && resolvedGeneration_ == generation) return triggers_;
    resolved_ = true;
    resolvedGeneration_ = generation;
    triggers_ = {};
    // A key's own name wins over an action of the same spelling.
    if (!hotkey_.empty()) {
        triggers_.key = input::keyFromName(hotkey_);
        if (triggers_.key == input::Key::Unknown) triggers_.keyAction = actionNamed(hotkey_);
    }
    if (!padButton_.empty()) {
        triggers_.pad = input::padButtonFromName(padButton_);
        if (triggers_.pad == input::PadButton::Count) triggers_.padAction = actionNamed(padButton_);
    }
    return triggers_;
}

}  // namespace engine::ui
