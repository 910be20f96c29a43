/*
 * Turns a zero-based level index into the player's numbering, so index 3 reads "Level 4", and
 * joins the parts with dots.
 */
#include "level/LevelCaption.h"

namespace game {

std::string levelCaption(std::int32_t level, const std::string& arena, const std::string& rival) {
    static const std::string dot = " \u00b7 ";
    std::string caption = "Level " + std::to_string(level + 1) + dot + arena;
    if (!rival.empty()) caption += dot + "vs " + rival;
    return caption;
}

}  // namespace game
