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

// Draws `text` inside `box`, vertically centred; shared by labels and button captions. The text
// is drawn at the player's text size when its box has room, shrunk towards the size asked for
// (never below it) when it has not, so a larger text size never spills out of its place. Every
// text has a rim of the opposite lightness, so it reads over any sky, sand or button.
void paintText(render::UiPainter& painter, const UiRect& box, float pixelSize, Vec4 color, TextAlign align,
               std::string_view text);

// The colour of that rim for `color`: dark under a light colour, light under a dark one, as opaque.
Vec4 rimColor(Vec4 color);

// Where paintText would draw `text`: its top left and its pixel size, and the rect it covers.
struct TextPlacement {
    UiRect covers;
    float pixelSize = 0.f;
};
TextPlacement placeText(render::UiPainter& painter, const UiRect& box, float pixelSize, TextAlign align,
                        std::string_view text);

// The player's text size, a factor of the sizes the screens ask for (1, 1.25, 1.5).
void setTextScale(float scale);
float textScale();
// The least pixel size of any text (0: none): a touch screen keeps small captions readable.
void setMinTextPixels(float pixels);
float minTextPixels();

}  // namespace engine::ui
