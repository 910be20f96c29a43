#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "combat/CombatTypes.h"
#include "flow/FlowTypes.h"
#include "level/LevelTypes.h"
#include "menu/MenuTypes.h"

namespace game {

void registerGameTypes() {
    // Combat first: the level manager and the menu refer to fighters' components.
    registerCombatTypes();
    registerLevelTypes();
    registerMenuTypes();
    registerFlowTypes();
    registerAdsTypes();
}

}  // namespace game
