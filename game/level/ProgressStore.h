// The saved progress: the fixed set of integer entries that survive scene loads and restarts.
// Every reader and writer goes through this table, so each entry has exactly one key.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace game {

enum class SavedEntry {
    Coins,
    LevelsUnlocked,
    SelectedLevel,
    FighterOwned1,
    FighterOwned2,
    FighterOwned3,
    RewardClaimed0,
    RewardClaimed1,
    RewardClaimed2,
    RewardClaimed3,
    RewardClaimed4,
    ConsentAnswered,
    DialogAnswered,
    AdsDisabled,
    AdsConsent,  // 1: the player allows personalised ads; anything else: not
    Count
};

class ProgressStore {
  public:
    // 0 when the entry was never written.
    static std::int32_t get(SavedEntry e);
    static void set(SavedEntry e, std::int32_t value);

    static const char* key(SavedEntry e);
    // "SavedCoins" ... as the console names them.
    static const char* entryName(SavedEntry e);
    // The key of an entry given by its console name; null when there is no such entry.
    static const char* keyOfEntryName(std::string_view name);

    // a + b for entries, held at the largest value instead of wrapping round (a hand-edited save can
    // hold anything, and a balance must never turn negative by winning).
    static std::int32_t add(std::int32_t a, std::int32_t b) {
        std::int64_t sum = static_cast<std::int64_t>(a) + b;
        if (sum > INT32_MAX) return INT32_MAX;
        if (sum < INT32_MIN) return INT32_MIN;
        return static_cast<std::int32_t>(sum);
    }

    // A won fight: the store keeps a copy of the save as it stands now.
    static void keepBackup();
    // What a set of stored entries (by key) means to the player: "300 coins, 4 levels".
    static std::string describe(const std::map<std::string, std::int32_t, std::less<>>& entries);

    // Fighter 1..3 -> its ownership entry; reward button 0..4 -> its claimed entry.
    static SavedEntry fighterOwned(int fighter);
    static SavedEntry rewardClaimed(int button);
};

}  // namespace game
