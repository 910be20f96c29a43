// The actions a player can rebind, as the engine's settings know them: the four moves and the
// fight's buttons. Their names are the keys of the settings file and the hotkeys the fight's
// buttons carry, so a stored file and the scenes go on meeting them under these names.
#pragma once

#include <span>

#include "platform/Settings.h"

namespace game {

// In the order of the settings screen's rebind buttons.
enum class FightAction : int {
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
    Punch1,
    Punch2,
    Combo,
    Shield,
    Pause,
    Count
};

// For engine::Settings::setActions, once at start.
std::span<const engine::Settings::ActionDef> fightActions();

inline engine::Settings::Action actionOf(FightAction a) {
    return static_cast<engine::Settings::Action>(a);
}

}  // namespace game
