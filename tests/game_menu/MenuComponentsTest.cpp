// What the menu scripts cannot reach: the turntable's spin rate, and a menu whose scene wired
// nothing (every reference empty, every array empty) still running every operation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/World.h"
#include "level/ProgressStore.h"
#include "menu/MenuManager.h"
#include "menu/RewardedVideoCalling.h"
#include "menu/Turntable.h"

namespace {

using game::MenuManager;
using game::ProgressStore;
using game::RewardedVideoCalling;
using game::SavedEntry;

float yawDegrees(const engine::GameObject& o) {
    const engine::Vec3 f = o.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(Turntable, TurnsAtItsRateInScaledTime) {
    engine::World world;
    world.makeCurrent();
    engine::GameObject* fighter = world.spawnEmpty("Fighter");
    fighter->addComponent<game::Turntable>()->degreesPerSecond = 30.f;
    world.frame(0.5f);  // first frame: the component starts, and turns
    world.frame(0.5f);
    EXPECT_NEAR(yawDegrees(*fighter), 30.f, 1e-3f);
    world.setTimeScale(0.f);
    world.frame(0.5f);
    EXPECT_NEAR(yawDegrees(*fighter), 30.f, 1e-3f);
}

TEST(UnwiredMenu, EveryOperationSkipsWhatIsMissingAndKeepsTheRest) {
    engine::World world;
    world.makeCurrent();
    engine::GameObject* o = world.spawnEmpty("Menu");
    auto* menu = o->addComponent<MenuManager>();
    auto* rewards = o->addComponent<RewardedVideoCalling>();
    ProgressStore::set(SavedEntry::Coins, 40);
    ProgressStore::set(SavedEntry::RewardClaimed0, 1);
    world.frame(1.f / 60.f);  // both first frames, with nothing to switch
    EXPECT_EQ(menu->Points, 40);
    EXPECT_EQ(menu->unlockLevels, 1);

    for (auto op :
         {&MenuManager::Play_Button, &MenuManager::Back, &MenuManager::SelectPlayer, &MenuManager::Back2,
          &MenuManager::Next, &MenuManager::Next, &MenuManager::Previous, &MenuManager::UpdatePlayer})
        (menu->*op)();
    EXPECT_EQ(menu->i, 0);  // no fighters: the clamp ends at 0

    // Marks and a delivery without a menu to call: the coins and the claims still land; the
    // unlock, which is the purchase's job, does not happen.
    rewards->menuVideos();
    rewards->mp5();
    rewards->HandleShowResult();
    EXPECT_EQ(ProgressStore::get(SavedEntry::Coins), 140);
    EXPECT_EQ(ProgressStore::get(SavedEntry::RewardClaimed0), 1);
    EXPECT_EQ(ProgressStore::get(SavedEntry::FighterOwned1), 0);

    // The purchase's reward branch writes the store without any button to hide.
    menu->Buy();
    EXPECT_EQ(ProgressStore::get(SavedEntry::FighterOwned1), 1);
    EXPECT_EQ(ProgressStore::get(SavedEntry::Coins), 140);

    menu->levelsController(4);
    EXPECT_EQ(ProgressStore::get(SavedEntry::SelectedLevel), 4);
}

}  // namespace
