// The saved entries' table: every entry has its own key and console name, and an index outside the
// table stops the game with a sentence saying what is allowed (in builds with assertions).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "level/ProgressStore.h"

namespace {

using game::ProgressStore;
using game::SavedEntry;

TEST(ProgressStore, EveryEntryHasItsOwnKeyAndName) {
    std::set<std::string> keys, names;
    for (int k = 0; k < static_cast<int>(SavedEntry::Count); ++k) {
        const auto e = static_cast<SavedEntry>(k);
        keys.insert(ProgressStore::key(e));
        names.insert(ProgressStore::entryName(e));
        EXPECT_STREQ(ProgressStore::keyOfEntryName(ProgressStore::entryName(e)), ProgressStore::key(e));
    }
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(SavedEntry::Count));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(SavedEntry::Count));
    EXPECT_EQ(ProgressStore::fighterOwned(1), SavedEntry::FighterOwned1);
    EXPECT_EQ(ProgressStore::fighterOwned(3), SavedEntry::FighterOwned3);
    EXPECT_EQ(ProgressStore::rewardClaimed(0), SavedEntry::RewardClaimed0);
    EXPECT_EQ(ProgressStore::rewardClaimed(4), SavedEntry::RewardClaimed4);
}

TEST(ProgressStoreDeathTest, AnIndexOutsideTheTableIsStoppedWithASentence) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ProgressStore::fighterOwned(0), "only fighters 1 to 3 are bought");
    EXPECT_DEATH(ProgressStore::fighterOwned(4), "only fighters 1 to 3 are bought");
    EXPECT_DEATH(ProgressStore::rewardClaimed(5), "five reward buttons, 0 to 4");
    EXPECT_DEATH(ProgressStore::rewardClaimed(-1), "five reward buttons, 0 to 4");
    EXPECT_DEATH(ProgressStore::key(SavedEntry::Count), "a saved entry is one of the SavedEntry values");
#endif
}

}  // namespace
