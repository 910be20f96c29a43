// The base of every UI element: a rectangle anchored to its parent element's rectangle (or to the
// whole window for the elements at the root of a Canvas).
//
// Anchors are fractions of the parent (x, y in 0..1, origin top left); offsets are in reference
// pixels of a 1280x720 canvas, scaled by min(w / 1280, h / 720) so that a layout made for one
// screen stays usable from 800x600 to 4K.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Registry.h"
#include "render/UiPainter.h"
#include "ui/UiRect.h"

namespace engine::ui {

class UiElement : public Component {
  public:
    static constexpr float kReferenceWidth = 1280.f;
    static constexpr float kReferenceHeight = 720.f;

    Vec3 anchorMin{0.f, 0.f, 0.f};
    Vec3 anchorMax{1.f, 1.f, 0.f};
    Vec3 offsetMin{0.f};
    Vec3 offsetMax{0.f};
    Vec3 color{1.f, 1.f, 1.f};
    float alpha = 1.f;
    // Off for decorations that must not swallow touches meant for what lies beneath them.
    bool blocksPointer = true;
    // Off: neither this element nor anything under it is painted; it stays active and laid out (a
    // screen in front hides what it covers without switching it off).
    bool painted = true;

    static void reflect(TypeBuilder<UiElement>& t);
    // Window pixels per reference pixel for a window of this size.
    static float scaleFor(Vec2 windowSize);
    // The least width and height, in window pixels, of what a finger presses (0: none). A touch
    // screen sets it, since a layout made for a mouse has buttons smaller than a thumb.
    static void setMinControlSize(float pixels);
    static float minControlSize();

    // Places the element inside `parent`; `scale` is window pixels per reference pixel.
    void layout(const UiRect& parent, float scale);
    // The same with other anchors and offsets than the element's own (a TouchLayout's).
    void layoutAt(const UiRect& parent, float scale, Vec3 aMin, Vec3 aMax, Vec3 oMin, Vec3 oMax);
    const UiRect& rect() const { return rect_; }
    // Widens the rect about its centre to at least `size`, after layout() placed it.
    void growTo(Vec2 size);
    float layoutScale() const { return scale_; }
    Vec4 rgba() const { return Vec4(color, alpha); }

    virtual void paint(render::UiPainter& painter) const = 0;

  private:
    UiRect rect_;
    float scale_ = 1.f;
};

}  // namespace engine::ui
