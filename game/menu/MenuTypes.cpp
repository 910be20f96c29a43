/*
 * Enters the menu's components in the engine's registry under string names, and adds four statics
 * of MenuManager and RewardedVideoCalling as getters without setters. Calling registerMenuTypes is
 * all it takes, since the registry is a single shared object.
 */
#include "menu/MenuTypes.h"

#include "menu/FighterStats.h"
#include "menu/MenuManager.h"
#include "menu/Notice.h"
#include "menu/RewardedVideoCalling.h"
#include "menu/SettingsMenu.h"
#include "menu/Turntable.h"
#include "reflect/Registry.h"

namespace game {

void registerMenuTypes() {
    using engine::Value;
    engine::Registry& r = engine::Registry::get();
    r.add<MenuManager>("MenuManager");
    r.add<RewardedVideoCalling>("RewardedVideoCalling");
    r.add<Turntable>("Turntable");
    r.add<SettingsMenu>("SettingsMenu");
    r.add<FighterStats>("FighterStats");
    r.add<Notice>("Notice");
    // Each lambda reads its static when it runs, so it reports the current choice and not the
    // value at registration.
    r.addStatic("MenuManager.SelectedPlayer", [] { return Value::ofInt(MenuManager::SelectedPlayer); });
    r.addStatic("RewardedVideoCalling.RewardVideo1",
                [] { return Value::ofBool(RewardedVideoCalling::RewardVideo1); });
    r.addStatic("RewardedVideoCalling.RewardVideo2",
                [] { return Value::ofBool(RewardedVideoCalling::RewardVideo2); });
    r.addStatic("RewardedVideoCalling.RewardVideo3",
                [] { return Value::ofBool(RewardedVideoCalling::RewardVideo3); });
}

}  // namespace game
