#include "GameTypes.h"

#include "ads/AdButtonProxy.h"
#include "level/GameManager.h"
#include "menu/MenuManager.h"
#include "menu/RewardedVideoCalling.h"
#include "reflect/Registry.h"

namespace game {

void registerGameTypes() {
    using engine::Registry;
    using engine::Value;
    Registry& r = Registry::get();
    r.add<GameManager>("GameManager");
    r.add<AdButtonProxy>("AdButtonProxy");
    r.add<MenuManager>("MenuManager");
    r.add<RewardedVideoCalling>("RewardedVideoCalling");

    r.addStatic("GameManager.instance", [] { return Value::ofComponent(GameManager::instance.handle()); });
    r.addStatic("MenuManager.SelectedPlayer", [] { return Value::ofInt(MenuManager::SelectedPlayer); });
    r.addStatic("RewardedVideoCalling.RewardVideo1", [] { return Value::ofBool(RewardedVideoCalling::RewardVideo1); });
    r.addStatic("RewardedVideoCalling.RewardVideo2", [] { return Value::ofBool(RewardedVideoCalling::RewardVideo2); });
    r.addStatic("RewardedVideoCalling.RewardVideo3", [] { return Value::ofBool(RewardedVideoCalling::RewardVideo3); });
}

}  // namespace game
