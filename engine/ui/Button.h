// A button: pointer, hotkey and pad button all press, release and click it. Its events are bound in
// scenes (or added in code with onClick.addListener).
//
// Looks: normal; pressed (darker, slightly smaller); not interactable (greyed, half alpha).
#pragma once

#include <cstdint>
#include <string>

#include "core/Event.h"
#include "ui/UiElement.h"

namespace engine::ui {

class Button : public UiElement {
  public:
    // Who is holding the button down besides a pointer.
    enum HoldSource : std::uint8_t { kHoldKey = 1, kHoldPad = 2 };

    bool interactable = true;
    std::string label;
    float fontSize = 28.f;  // reference pixels
    float rounding = 12.f;  // reference pixels
    Vec3 labelColor{1.f, 1.f, 1.f};
    Event onClick;
    Event onPress;
    Event onRelease;
    std::string hotkey;     // a key name: "J", "Space", "Escape"; empty for none
    std::string padButton;  // "A", "X", "Start"; empty for none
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
    bool pressed_ = false;
    std::uint8_t held_ = 0;
};

}  // namespace engine::ui
