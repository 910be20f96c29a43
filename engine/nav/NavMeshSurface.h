// Names the baked navigation mesh of a scene. While it is enabled in an active object it is the
// mesh every agent walks on; when several are, the last one enabled wins.
#pragma once

#include <string>

#include "core/Component.h"
#include "reflect/Registry.h"

namespace engine::nav {

class NavMeshSurface : public Component {
  public:
    // The baked mesh's name: "yard" is <nav dir>/yard.nav.
    std::string mesh;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<NavMeshSurface>& t);
};

}  // namespace engine::nav
