#include "level/ProgressStore.h"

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
static_assert(std::size(kRows) == static_cast<std::size_t>(SavedEntry::Count));

}  // namespace

std::int32_t ProgressStore::get(SavedEntry e) {
    engine::World* w = engine::World::current();
    return w ? w->store().getInt(key(e)) : 0;
}

void ProgressStore::set(SavedEntry e, std::int32_t value) {
    engine::World* w = engine::World::current();
    if (!w) return;
    w->store().setInt(key(e), value);
    // A trace of every progress write, in order (the console's `log` shows it).
    engine::logf(engine::LogLevel::Debug, "progress", "%s = %d", entryName(e), value);
}

const char* ProgressStore::key(SavedEntry e) { return kRows[static_cast<int>(e)].key; }
const char* ProgressStore::entryName(SavedEntry e) { return kRows[static_cast<int>(e)].name; }

const char* ProgressStore::keyOfEntryName(std::string_view name) {
    for (const Row& r : kRows)
        if (name == r.name) return r.key;
    return nullptr;
}

SavedEntry ProgressStore::fighterOwned(int fighter) {
    return static_cast<SavedEntry>(static_cast<int>(SavedEntry::FighterOwned1) + fighter - 1);
}

SavedEntry ProgressStore::rewardClaimed(int button) {
    return static_cast<SavedEntry>(static_cast<int>(SavedEntry::RewardClaimed0) + button);
}

}  // namespace game
