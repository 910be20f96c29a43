// The page's progress store on a map standing in for the browser's storage: every write is in the
// item when setInt returns, a reload (a new store on the same items) reads it back, and a damaged
// item is kept aside and replaced by empty progress.
#include <gtest/gtest.h>

#include <map>

#include "store/BrowserStore.h"

namespace {

struct MapItems : engine::TextItems {
    std::map<std::string, std::string> items;
    bool refuse = false;
    bool read(const std::string& name, std::string& text) const override {
        auto it = items.find(name);
        if (it == items.end()) return false;
        text = it->second;
        return true;
    }
    bool write(const std::string& name, const std::string& text) override {
        if (refuse) return false;
        items[name] = text;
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
    EXPECT_EQ(storage.items.size(), 1u);
}

TEST(BrowserStoreTest, DamagedItemsAreSetAsideAndProgressStartsOver) {
    std::map<std::string, std::int32_t, std::less<>> entries{{"SavedCoins", 500}};
    const std::string good = engine::BrowserStore::format(entries);
    std::string flipped = good;
    flipped[good.find("500")] = '9';
    const std::string cases[] = {"", "garbage", good.substr(0, good.size() - 3), flipped,
                                 "brawler-progress 1\nno tab 1\ncheck 00000000\n"};
    for (const std::string& text : cases) {
        MapItems storage;
        storage.items["progress"] = text;
        engine::BrowserStore store(storage, "progress");
        EXPECT_EQ(store.getInt("SavedCoins"), 0) << text;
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
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.notice().empty());
    storage.refuse = false;
    store.setInt("SavedCoins", 5);
    EXPECT_EQ(store.getInt("SavedCoins"), 5);
    EXPECT_EQ(storage.items["progress"], "not progress at all");
}

}  // namespace
