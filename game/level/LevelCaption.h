// How every screen names a level: its number, its arena and its rival ("Level 4 · Rooftop · vs Vex").
#pragma once

#include <cstdint>
#include <string>

namespace game {

// `level` counts from 0; an empty rival leaves the "vs" part out.
std::string levelCaption(std::int32_t level, const std::string& arena, const std::string& rival);

}  // namespace game
