// A win records progress: the unlocked count moves only when the level won is the newest one
// unlocked; the selected level always moves on and every win pays 100 coins.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/World.h"
#include "level/GameManager.h"
#include "level/ProgressStore.h"
#include "reflect/Registry.h"

namespace {

using game::ProgressStore;
using game::SavedEntry;

struct Win {
    const char* name;
    std::int32_t unlocked, selected;            // before the win
    std::int32_t unlockedAfter, selectedAfter;  // after it
};

void PrintTo(const Win& w, std::ostream* os) {
    *os << w.name;
}

class LevelComplete : public ::testing::TestWithParam<Win> {};

TEST_P(LevelComplete, RecordsTheWin) {
    const Win& c = GetParam();
    engine::setLogStderrEnabled(false);
    if (!engine::Registry::get().find("GameManager"))
        engine::Registry::get().add<game::GameManager>("GameManager");
    engine::World world;
    world.makeCurrent();
    ProgressStore::set(SavedEntry::LevelsUnlocked, c.unlocked);
    ProgressStore::set(SavedEntry::SelectedLevel, c.selected);
    ProgressStore::set(SavedEntry::Coins, 40);
    engine::GameObject* o = world.createObject("GameManager");
    auto* gm = o->addComponent<game::GameManager>();
    world.awaken(o);
    world.frame(1.f / 60.f);  // start() reads the saved progress

    gm->levelComplete();
    EXPECT_EQ(ProgressStore::get(SavedEntry::LevelsUnlocked), c.unlockedAfter);
    EXPECT_EQ(ProgressStore::get(SavedEntry::SelectedLevel), c.selectedAfter);
    EXPECT_EQ(ProgressStore::get(SavedEntry::Coins), 140);
    EXPECT_EQ(gm->Cash, 140);
    game::GameManager::instance.reset();
}

INSTANTIATE_TEST_SUITE_P(Level, LevelComplete,
                         ::testing::Values(Win{"NewestUnlockedLevel", 3, 3, 4, 4},
                                           Win{"TheLevelJustBeatenReplayed", 4, 3, 4, 4},
                                           Win{"AnOlderLevel", 4, 1, 4, 2},
                                           Win{"FirstLevelOfAFreshSave", 0, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
