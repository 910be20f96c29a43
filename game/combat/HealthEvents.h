// The scene-bound event a fighter's health raises: its listeners receive the HealthScript that
// raised it.
#pragma once

#include "core/Event.h"

namespace game {

class HealthEvents : public engine::Event {};

}  // namespace game
