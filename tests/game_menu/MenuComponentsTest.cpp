// What the menu scripts cannot reach: the turntable's spin rate, and a menu whose scene wired
// nothing (every reference empty, every array empty) still running every operation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/Log.h"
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

TEST(Turntable, SwaysAboutHowItWasPlacedAndNeverTurnsItsBack) {
    engine::World world;
    world.makeCurrent();
    engine::GameObject* fighter = world.spawnEmpty("Fighter");
    fighter->localRotation = engine::eulerDegrees({0, 180, 0});  // facing the menu camera
    auto* turntable = fighter->addComponent<game::Turntable>();
    turntable->degreesPerSecond = 25.f;
    turntable->swingDegrees = 35.f;
    float widest = 0.f;
    for (int frame = 0; frame < 600; ++frame) {
        world.frame(1.f / 30.f);
        // How far it has turned away from the camera, in degrees.
        const float away = std::abs(180.f - std::abs(yawDegrees(*fighter)));
        EXPECT_LE(away, 35.f + 1e-2f);
        widest = std::max(widest, away);
    }
    EXPECT_GT(widest, 34.f) << "it sways all the way to either side";
}

TEST(UnwiredMenu, EveryOperationSkipsWhatIsMissingAndKeepsTheRest) {
    engine::World world;
    world.makeCurrent();
    engine::GameObject* o = world.spawnEmpty("Menu");
    auto* menu = o->addComponent<MenuManager>();
    auto* rewards = o->addComponent<RewardedVideoCalling>();
    ProgressStore::set(SavedEntry::Coins, 40);
    ProgressStore::set(SavedEntry::RewardClaimed0, 1);  // a claimed button, but no button list
    world.frame(1.f / 60.f);                            // both first frames, with nothing to switch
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
    engine::clearLogLines();
    rewards->HandleShowResult();
    const std::string lines = engine::takeLogLines();
    const auto watched = lines.find("menu: fighter 1 reward video watched");
    ASSERT_NE(watched, std::string::npos) << lines;
    EXPECT_NE(lines.find("menu: fighter 1 reward video paid out", watched), std::string::npos) << lines;
    EXPECT_EQ(ProgressStore::get(SavedEntry::Coins), 140);
    EXPECT_EQ(ProgressStore::get(SavedEntry::FighterOwned1), 0);

    // The purchases' reward branches write the store without any button to hide, each with a line
    // of its own.
    RewardedVideoCalling::RewardVideo2 = RewardedVideoCalling::RewardVideo3 = true;
    const std::array buys{&MenuManager::Buy, &MenuManager::Buy1, &MenuManager::Buy2};
    for (std::size_t k = 0; k < buys.size(); ++k) {
        engine::clearLogLines();
        (menu->*buys[k])();
        const std::string line = engine::takeLogLines();
        EXPECT_NE(line.find("menu: fighter " + std::to_string(k + 1) + " unlocked"), std::string::npos)
            << line;
    }
    for (int fighter = 1; fighter <= 3; ++fighter)
        EXPECT_EQ(ProgressStore::get(ProgressStore::fighterOwned(fighter)), 1) << fighter;
    EXPECT_EQ(ProgressStore::get(SavedEntry::Coins), 140);

    menu->levelsController(4);
    EXPECT_EQ(ProgressStore::get(SavedEntry::SelectedLevel), 4);
}

}  // namespace
