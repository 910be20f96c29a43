// Registers the UI component types (UiElement, Canvas, Image, Text, Button, Joystick, LookArea) and
// their enumerations with the component registry. The application calls it once at start; later
// calls do nothing.
#pragma once

namespace engine::ui {

void registerUiTypes();

}  // namespace engine::ui
