#include "combat/CombatTypes.h"

#include "reflect/Registry.h"

namespace game {

void registerCombatTypes() {}

}  // namespace game
