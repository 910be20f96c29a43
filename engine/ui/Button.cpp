/*
 * Turns presses from a pointer, key, pad button or focus into the button's events, and draws its
 * state. A hold runs pointerDown() when it begins, then pointerUp() and click() when it ends, so
 * it meets the same checks as a pointer and onRelease comes before onClick. pressed_ drives the
 * look, while held_ keeps one bit per non-pointer source; a release or disabling clears both.
 */
#include "ui/Button.h"

#include "ui/Text.h"

namespace engine::ui {
namespace {
constexpr float kPressedShade = 0.75f;
constexpr float kPressedShrink = 0.04f;  // of the size, split over both sides
constexpr float kDisabledGreyMix = 0.7f;
}  // namespace

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("focusable", &Button::focusable);
    t.field("defaultFocus", &Button::defaultFocus);
    t.field("label", &Button::label);
    t.field("fontSize", &Button::fontSize);
    t.field("rounding", &Button::rounding);
    t.field("labelColor", &Button::labelColor);
    t.field("onClick", &Button::onClick);
    t.field("onPress", &Button::onPress);
    t.field("onRelease", &Button::onRelease);
    t.property("hotkey", &Button::hotkeyName, &Button::setHotkey);
    t.property("padButton", &Button::padButtonName, &Button::setPadButton);
    t.op("Click", &Button::click);
    t.op("PointerDown", &Button::pointerDown);
    t.op("PointerUp", &Button::pointerUp);
}

void (*Button::clickFeedback)() = nullptr;

// Clearing resolved_ makes the next triggers() call look both names up again.
void Button::setHotkey(std::string name) {
    hotkey_ = std::move(name);
    resolved_ = false;
}

void Button::setPadButton(std::string name) {
    padButton_ = std::move(name);
    resolved_ = false;
}

void Button::click() {
    if (!isActiveAndEnabled() || !interactable) return;
    // The click is heard before its listeners run, which may load another scene.
    if (clickFeedback) clickFeedback();
    onClick.invoke();
}

void Button::pointerDown() {
    if (!isActiveAndEnabled() || !interactable) return;
    pressed_ = true;
    onPress.invoke();
}

void Button::pointerUp() {
    bool wasPressed = pressed_;
    pressed_ = false;
    // Drops every source at once: with key and pad both down, the first to come up releases and
    // clicks, and the second finds no bit in endHold().
    held_ = 0;
    // A button greyed out while held still lets go, so an action held through it never sticks.
    if (isActiveAndEnabled() && (wasPressed || interactable)) onRelease.invoke();
}

bool Button::beginHold(HoldSource source) {
    if ((held_ & source) || !isActiveAndEnabled() || !interactable) return false;
    pointerDown();
    held_ |= source;
    return true;
}

bool Button::endHold(HoldSource source) {
    if (!(held_ & source)) return false;
    pointerUp();
    // click() checks the state again, so a button greyed out during the hold sends onRelease but
    // no onClick.
    click();
    return true;
}

void Button::onDisable() {
    pressed_ = false;
    held_ = 0;
}

bool Button::hintShown(const UiRect& r) const {
    // With fontSize 28 and a layout scale of 1, the hint needs a height of at least 61.6.
    return !keyHint.empty() && r.size().y >= 2.2f * fontSize * layoutScale();
}

UiRect Button::labelBox(const UiRect& r) const {
    if (!hintShown(r)) return r;
    UiRect top = r;
    top.max.y = r.min.y + 0.62f * r.size().y;
    return top;
}

UiRect Button::labelBox() const {
    return labelBox(rect());
}

void Button::paint(render::UiPainter& painter) const {
    UiRect r = rect();
    Vec4 body = rgba();
    Vec4 caption(labelColor, alpha);
    float textScale = 1.f;
    if (!interactable) {
        // Brightness of the body colour, which the label is mixed towards as well. Pure red gives
        // 0.299 and ends near (0.51, 0.21, 0.21).
        float grey = glm::dot(color, Vec3(0.299f, 0.587f, 0.114f));
        body = Vec4(glm::mix(color, Vec3(grey), kDisabledGreyMix), alpha * 0.5f);
        caption = Vec4(glm::mix(labelColor, Vec3(grey), kDisabledGreyMix), alpha * 0.5f);
    } else if (pressed_) {
        body = Vec4(color * kPressedShade, alpha);
        caption = Vec4(labelColor * kPressedShade, alpha);
        // Each side moves in by 2%: a width of 200 loses 4 at either edge and becomes 192, and the
        // text shrinks by the same 4%.
        Vec2 inset = r.size() * (0.5f * kPressedShrink);
        r.min += inset;
        r.max -= inset;
        textScale = 1.f - kPressedShrink;
    }
    if (body.a > 0.f) painter.rect(r.min, r.max, body, rounding * layoutScale());
    if (!hintShown(r)) {
        paintText(painter, r, fontSize * layoutScale() * textScale, caption, TextAlign::Center, label);
        return;
    }
    // Label a little above the middle, the key below it in a smaller, softer line.
    const float h = r.size().y;
    UiRect bottom = r;
    // Starts where labelBox() ends, so the lines don't overlap: at height 100 the label gets 0 to
    // 62 and the hint 62 to 92.
    bottom.min.y = r.min.y + 0.62f * h;
    bottom.max.y = r.max.y - 0.08f * h;
    paintText(painter, labelBox(r), fontSize * layoutScale() * textScale, caption, TextAlign::Center, label);
    // A hint too wide for the button keeps its first part (the key, without the pad button).
    const float hintSize = 0.62f * fontSize * layoutScale() * textScale;
    std::string_view hint = keyHint;
    // "J / X" becomes "J"; without a separator find() gives npos and the hint stays whole.
    if (painter.textSize(hintSize, hint).x > 0.94f * r.size().x) hint = hint.substr(0, hint.find(" / "));
    paintText(painter, bottom, hintSize, Vec4(Vec3(caption), caption.a * 0.8f), TextAlign::Center, hint);
}

}  // namespace engine::ui
