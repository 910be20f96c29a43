// A text label, centred vertically in its rect and aligned horizontally as asked.
#pragma once

#include <string>

#include "ui/UiElement.h"

namespace engine::ui {

enum class TextAlign { Left, Center, Right };

class Text : public UiElement {
  public:
    Text() { blocksPointer = false; }  // a label over a button must not steal its touches

    std::string text;
    float fontSize = 24.f;  // reference pixels
    TextAlign align = TextAlign::Left;

    static void reflect(TypeBuilder<Text>& t);
    void paint(render::UiPainter& painter) const override;
};

// Draws `text` inside `box`, vertically centred; shared by labels and button captions.
void paintText(render::UiPainter& painter, const UiRect& box, float pixelSize, Vec4 color, TextAlign align,
               std::string_view text);

}  // namespace engine::ui
