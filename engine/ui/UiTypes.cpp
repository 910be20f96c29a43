/*
 * Fills the shared registry in one pass: enumerations first, then the element base, then the
 * components that name it as their base.
 */
#include "ui/UiTypes.h"

#include "reflect/Registry.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Joystick.h"
#include "ui/LookArea.h"
#include "ui/Text.h"
#include "ui/TouchLayout.h"
#include "ui/UiElement.h"

namespace engine::ui {

void registerUiTypes() {
    Registry& r = Registry::get();
    // UiElement stands for the whole set: once its name is found, everything below is skipped,
    // enumerations included.
    if (r.find("UiElement")) return;
    // Enumerations first: a field picks up its enumeration when its type is registered.
    r.addEnum<ImageShape>("ImageShape", {"rect", "circle"},
                          {static_cast<int>(ImageShape::Rect), static_cast<int>(ImageShape::Circle)});
    // Names and values pair by position, so "center" stands for TextAlign::Center; reorder both
    // lists together.
    r.addEnum<TextAlign>("TextAlign", {"left", "center", "right"},
                         {static_cast<int>(TextAlign::Left), static_cast<int>(TextAlign::Center),
                          static_cast<int>(TextAlign::Right)});
    r.add<UiElement>("UiElement");
    r.add<Canvas>("Canvas");
    r.add<Image, UiElement>("Image");
    r.add<Text, UiElement>("Text");
    r.add<Button, UiElement>("Button");
    r.add<Joystick, UiElement>("Joystick");
    r.add<LookArea, UiElement>("LookArea");
    r.add<TouchLayout>("TouchLayout");
}

}  // namespace engine::ui
