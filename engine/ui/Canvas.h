// The root of a UI tree: the elements at its root are laid out over the whole window. Canvases
// with a higher sort order draw on top (and take pointers first).
#pragma once

#include <vector>

#include "core/Component.h"
#include "reflect/Registry.h"

namespace engine::ui {

class Canvas : public Component {
  public:
    int sortOrder = 0;

    static void reflect(TypeBuilder<Canvas>& t);
    void onEnable() override;
    void onDisable() override;

    // Every enabled canvas of every world, in the order they were enabled.
    static const std::vector<Canvas*>& enabledCanvases();
};

}  // namespace engine::ui
