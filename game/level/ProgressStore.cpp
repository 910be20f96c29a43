/*
 * Maps each SavedEntry to a row of fixed names and reads or writes its integer in the current
 * world's store. The enum value is the row's index, so key and entryName are plain lookups, while
 * keyOfEntryName searches the other way. Nothing is cached here: get and set go to the store every
 * time.
 */
#include "level/ProgressStore.h"

#include <cassert>

#include "core/Log.h"
#include "core/World.h"

namespace game {
namespace {

struct Row {
    const char* name;
    const char* key;
};

// Keys are short and stable: they are what the save file holds, so they never change.
constexpr Row kRows[] = {
    {"SavedCoins", "coins"},
    {"SavedLevelsUnlocked", "levels_unlocked"},
    {"SavedSelectedLevel", "selected_level"},
    {"SavedFighterOwned1", "fighter_owned_1"},
    {"SavedFighterOwned2", "fighter_owned_2"},
    {"SavedFighterOwned3", "fighter_owned_3"},
    {"SavedRewardClaimed0", "reward_claimed_0"},
    {"SavedRewardClaimed1", "reward_claimed_1"},
    {"SavedRewardClaimed2", "reward_claimed_2"},
    {"SavedRewardClaimed3", "reward_claimed_3"},
    {"SavedRewardClaimed4", "reward_claimed_4"},
    {"SavedConsentAnswered", "consent_answered"},
    {"SavedDialogAnswered", "dialog_answered"},
    {"SavedAdsDisabled", "ads_disabled"},
    {"SavedAdsConsent", "ads_consent"},
};
// This checks only the number of rows. Their order must follow SavedEntry as well, because row()
// indexes by the enum value: a swapped pair would compile and exchange two saved entries.
static_assert(std::size(kRows) == static_cast<std::size_t>(SavedEntry::Count));

const Row& row(SavedEntry e) {
    assert(e >= SavedEntry::Coins && e < SavedEntry::Count &&
           "a saved entry is one of the SavedEntry values before Count, each of which has a row in kRows");
    return kRows[static_cast<int>(e)];
}

}  // namespace

// Without a current world this gives 0, the same as for an entry that was never written.
std::int32_t ProgressStore::get(SavedEntry e) {
    engine::World* w = engine::World::current();
    return w ? w->store().getInt(key(e)) : 0;
}

// Without a current world the write is dropped, with no log line.
void ProgressStore::set(SavedEntry e, std::int32_t value) {
    engine::World* w = engine::World::current();
    if (!w) return;
    w->store().setInt(key(e), value);
    // A trace of every progress write, in order (the console's `log` shows it).
    engine::logf(engine::LogLevel::Debug, "progress", "%s = %d", entryName(e), value);
}

void ProgressStore::keepBackup() {
    if (engine::World* w = engine::World::current()) w->store().keepBackup();
}

// Works on the given map, not on the live store, so it can describe any set of entries. A missing
// key counts as 0: a map holding only coins = 300 gives "300 coins, 0 levels".
std::string ProgressStore::describe(const std::map<std::string, std::int32_t, std::less<>>& entries) {
    auto value = [&entries](SavedEntry e) {
        auto it = entries.find(key(e));
        return it == entries.end() ? 0 : it->second;
    };
    return std::to_string(value(SavedEntry::Coins)) + " coins, " +
           std::to_string(value(SavedEntry::LevelsUnlocked)) + " levels";
}

const char* ProgressStore::key(SavedEntry e) {
    return row(e).key;
}
const char* ProgressStore::entryName(SavedEntry e) {
    return row(e).name;
}

// Compares the whole name, case included: "SavedCoins" gives "coins", but "coins" itself gives
// null.
const char* ProgressStore::keyOfEntryName(std::string_view name) {
    for (const Row& r : kRows)
        if (name == r.name) return r.key;
    return nullptr;
}

SavedEntry ProgressStore::fighterOwned(int fighter) {
    assert(fighter >= 1 && fighter <= 3 &&
           "only fighters 1 to 3 are bought and have an ownership entry: fighter 0 is everyone's from the "
           "start");
    // Relies on the three ownership entries standing together in the enum: fighter 2 is
    // FighterOwned1 + 2 - 1, which is FighterOwned2.
    return static_cast<SavedEntry>(static_cast<int>(SavedEntry::FighterOwned1) + fighter - 1);
}

SavedEntry ProgressStore::rewardClaimed(int button) {
    assert(button >= 0 && button <= 4 &&
           "the menu has five reward buttons, 0 to 4, each with its own claimed entry");
    return static_cast<SavedEntry>(static_cast<int>(SavedEntry::RewardClaimed0) + button);
}

}  // namespace game
