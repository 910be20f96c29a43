// A filled shape; the fill amount shows a share of it (bars, cooldowns, loading progress).
#pragma once

#include "ui/UiElement.h"

namespace engine::ui {

enum class ImageShape { Rect, Circle };

class Image : public UiElement {
  public:
    // From the left when set; otherwise from the bottom up.
    bool fillHorizontal = true;
    float rounding = 0.f;  // reference pixels
    ImageShape shape = ImageShape::Rect;

    static void reflect(TypeBuilder<Image>& t);

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1 whoever writes it (scene, console, game code); NaN reads as empty.
    void setFillAmount(float amount);

    // The part of the rect the fill covers.
    UiRect filledRect() const;
    void paint(render::UiPainter& painter) const override;

  private:
    float fillAmount_ = 1.f;
};

}  // namespace engine::ui
