// The page's progress store on a map standing in for the browser's storage: every write is in the
// items when setInt returns, a reload (a new store on the same items) reads it back, a damaged item
// is kept aside and costs only what it touched, and two tabs on one storage keep each other's writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "core/Fnv1a.h"
#include "store/BrowserStore.h"

namespace {

struct MapItems : engine::TextItems {
    std::map<std::string, std::string> items;
    bool refuse = false;
    std::uint64_t changed = 0;  // what the browser's storage event counts for the other tabs
    std::uint64_t changes() const override { return changed; }
    bool read(const std::string& name, std::string& text) const override {
        auto it = items.find(name);
        if (it == items.end()) return false;
        text = it->second;
        return true;
    }
    bool write(const std::string& name, const std::string& text) override {
        if (refuse) return false;
        items[name] = text;
        ++changed;
        return true;
    }
};

TEST(BrowserStoreTest, AWriteIsInTheItemWhenItReturns) {
    MapItems storage;
    engine::BrowserStore store(storage, "progress");
    EXPECT_EQ(store.getInt("SavedCoins"), 0);
    store.setInt("SavedCoins", 300);
    store.setInt("SavedLevelsUnlocked", -2);
    // No store is kept between: what the item holds is what a reload finds.
    engine::BrowserStore reloaded(storage, "progress");
    EXPECT_EQ(reloaded.getInt("SavedCoins"), 300);
    EXPECT_EQ(reloaded.getInt("SavedLevelsUnlocked"), -2);
    EXPECT_EQ(storage.items.size(), 2u) << "two items taking the writes in turn";
    EXPECT_TRUE(storage.items.count("progress.0") && storage.items.count("progress.1"));
}

TEST(BrowserStoreTest, DamagedItemsAreSetAsideAndKeepOnlyWhatStillMatches) {
    std::map<std::string, std::int32_t, std::less<>> entries{{"SavedCoins", 500}};
    const std::string good = engine::BrowserStore::format(entries, 1);
    std::string flipped = good;
    flipped[good.find("500")] = '9';
    struct Case {
        std::string text;
        int coins;  // an entry that still matches its own checksum is kept
    };
    const Case cases[] = {{"", 0},
                          {"garbage", 0},
                          {good.substr(0, good.size() - 3), 500},
                          {flipped, 0},
                          {"brawler-progress 2\ngeneration 1\nno tab 1\ncheck 00000000\n", 0}};
    for (const auto& [text, coins] : cases) {
        MapItems storage;
        storage.items["progress.0"] = text;
        engine::BrowserStore store(storage, "progress");
        EXPECT_EQ(store.getInt("SavedCoins"), coins) << text;
        EXPECT_NE(store.notice().find("damaged and set aside"), std::string::npos) << text;
        ASSERT_EQ(storage.items.size(), 2u) << text;
        const auto aside = std::next(storage.items.begin(), 1);
        EXPECT_EQ(aside->first.rfind("progress.damaged-", 0), 0u) << text;
        EXPECT_EQ(aside->second, text);
        store.setInt("SavedCoins", 7);
        EXPECT_EQ(engine::BrowserStore(storage, "progress").getInt("SavedCoins"), 7) << text;
    }
}

TEST(BrowserStoreTest, RefusedWritesAreKeptForTheSession) {
    MapItems storage;
    storage.refuse = true;
    engine::BrowserStore store(storage, "progress");
    store.setInt("SavedCoins", 40);
    EXPECT_EQ(store.getInt("SavedCoins"), 40);
    // Refused is not reported as saved: the notice and the count say what is waiting.
    EXPECT_EQ(store.unsaved(), 1u);
    EXPECT_NE(store.notice().find("could not be saved"), std::string::npos) << store.notice();
    store.setInt("bad\tkey", 1);
    EXPECT_EQ(store.getInt("bad\tkey"), 1);
    storage.refuse = false;
    store.setInt("SavedDialogAnswered", 2);
    EXPECT_EQ(store.unsaved(), 1u);  // the key the item's lines cannot hold
    EXPECT_EQ(store.notice(), "Progress saved");
    EXPECT_TRUE(store.persistent());
    engine::BrowserStore reloaded(storage, "progress");
    EXPECT_EQ(reloaded.getInt("SavedCoins"), 40);
    EXPECT_EQ(reloaded.getInt("bad\tkey"), 0);
}

TEST(BrowserStoreTest, ADamagedItemThatCannotBeSetAsideIsNeverOverwritten) {
    MapItems storage;
    storage.items["progress"] = "not progress at all";
    storage.refuse = true;
    engine::BrowserStore store(storage, "progress");
    EXPECT_EQ(store.notice(), "The saved progress is damaged and kept as it is: progress starts over");
    storage.refuse = false;
    store.setInt("SavedCoins", 5);
    EXPECT_EQ(store.getInt("SavedCoins"), 5);
    EXPECT_EQ(storage.items["progress"], "not progress at all");
    // Too large to copy aside is no reason never to save again: the writes go to the new items.
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(engine::BrowserStore(storage, "progress").getInt("SavedCoins"), 5);
}

TEST(BrowserStoreTest, AnOlderBuildsItemIsReadAndLeftAsItIs) {
    MapItems storage;
    const std::string body = "brawler-progress 1\nSavedCoins\t450\n";
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x", engine::Fnv1a32().add(body).value());
    storage.items["progress"] = body + "check " + sum + "\n";
    engine::BrowserStore store(storage, "progress");
    EXPECT_EQ(store.getInt("SavedCoins"), 450);
    EXPECT_EQ(store.notice(), "");
    store.setInt("SavedCoins", 550);
    EXPECT_EQ(storage.items["progress"], body + "check " + sum + "\n");
    EXPECT_EQ(engine::BrowserStore(storage, "progress").getInt("SavedCoins"), 550);
}

TEST(BrowserStoreTest, OneFlippedByteOrOneBadWriteNeverCostsTheLastGoodSave) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;  // done to the newest item
        int coins, level;                          // read afterwards
    };
    const std::vector<Case> cases = {
        // The value's own checksum fails: the older item's value, everything else from the newer.
        {"a byte of one entry", [](std::string& t) { t[t.find("\t900\t") + 1] = '7'; }, 800, 3},
        {"a write cut short", [](std::string& t) { t.resize(t.size() / 2); }, 800, 3},
        {"an empty write", [](std::string& t) { t.clear(); }, 800, 3},
        {"a byte of the generation", [](std::string& t) { t[t.find("generation ") + 11] = 'x'; }, 900, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapItems storage;
        {
            engine::BrowserStore store(storage, "progress");
            store.setInt("level", 2);
            store.setInt("coins", 800);
            store.setInt("level", 3);
            store.setInt("coins", 900);  // the newest item
        }
        const std::string newest =
            storage.items["progress.1"].find("\t900\t") != std::string::npos ? "progress.1" : "progress.0";
        std::string text = storage.items[newest];
        c.damage(text);
        storage.items[newest] = text;
        engine::BrowserStore store(storage, "progress");
        EXPECT_EQ(store.getInt("coins"), c.coins);
        EXPECT_EQ(store.getInt("level"), c.level);
        EXPECT_EQ(store.notice(),
                  "The saved progress was damaged and set aside: the last good save was kept");
        bool kept = false;
        for (const auto& [name, item] : storage.items)
            kept = kept || (name.starts_with("progress.damaged-") && item == text);
        EXPECT_TRUE(kept) << "the damaged item is copied aside as it was";
        store.setInt("coins", 1000);
        EXPECT_EQ(engine::BrowserStore(storage, "progress").getInt("coins"), 1000);
    }
}

TEST(BrowserStoreTest, TwoTabsKeepEachOthersWrites) {
    MapItems storage;
    engine::BrowserStore first(storage, "progress");
    engine::BrowserStore second(storage, "progress");
    first.setInt("SavedCoins", 200);         // a win in one tab
    second.setInt("SavedFighterOwned1", 1);  // a purchase in the other, which read before the win
    EXPECT_EQ(second.getInt("SavedCoins"), 200) << "the other tab's write is read";
    engine::BrowserStore reloaded(storage, "progress");
    EXPECT_EQ(reloaded.getInt("SavedCoins"), 200) << "the second tab's write kept the first tab's win";
    EXPECT_EQ(reloaded.getInt("SavedFighterOwned1"), 1);
    // A change reported by the storage is read without a write of this tab's own.
    second.setInt("SavedCoins", 100);
    EXPECT_EQ(first.getInt("SavedCoins"), 100);
    EXPECT_EQ(first.getInt("SavedFighterOwned1"), 1);
}

}  // namespace
