/*
 * Registers the level components by name, and publishes the GameManager instance through a getter
 * that reads it at each call, not once at registration.
 */
#include "level/LevelTypes.h"

#include "level/GameManager.h"
#include "level/LevelTuning.h"
#include "reflect/Registry.h"

namespace game {

void registerLevelTypes() {
    engine::Registry& r = engine::Registry::get();
    r.add<GameManager>("GameManager");
    r.add<LevelTuning>("LevelTuning");
    r.addStatic("GameManager.instance",
                [] { return engine::Value::ofComponent(GameManager::instance.handle()); });
}

}  // namespace game
