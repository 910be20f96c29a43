// The main menu: coin balance, level buttons, panels, the fighter carousel and the purchases.
#pragma once

#include <cstdint>

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class MenuManager : public engine::Component {
public:
    // The carousel index chosen with SelectPlayer; lives for the process, never saved.
    static std::int32_t SelectedPlayer;

    static void reflect(engine::TypeBuilder<MenuManager>& t);
};

}  // namespace game
