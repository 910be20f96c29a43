// A valid save with random bytes changed at random offsets, over many seeds: each file is either
// read exactly as written, or reported damaged and set aside, with every value then read being
// the one written or absent. Never a wrong value in silence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "StoreFixture.h"

namespace {

using namespace storetest;

// BRAWLER_DAMAGE_SEEDS runs more of them by hand.
int seeds() {
    const char* n = std::getenv("BRAWLER_DAMAGE_SEEDS");
    // Unset, non-numeric, zero and negative settings all give 300, because atoi returns 0 for text
    // it cannot read. A positive number below 300 is taken too: 5 runs five seeds.
    return n && std::atoi(n) > 0 ? std::atoi(n) : 300;
}

TEST_F(StoreTest, RandomlyDamagedSavesAreReadRightOrSetAside) {
    // Entries like the game's, with values of every stored width.
    std::map<std::string, int32_t> written;
    // The fixed seed makes each run write the same values, so a failing seed from the loop below
    // can be met again.
    std::mt19937 values(20261230);
    const int32_t widths[] = {0, 1, 100, 4321, 70000, 1 << 30, -5};
    for (int k = 0; k < 24; ++k) {
        // Odd k makes a Coins key and even k a Level key. For k = 1 the key is SavedCoins1 with a
        // value from 1 to 3; for k = 5 the value is at most 2^30 + 2, which still fits in 32 bits.
        written["Saved" + std::string(k % 2 ? "Coins" : "Level") + std::to_string(k)] =
            widths[k % 7] + static_cast<int32_t>(values() % 3);
    }
    {
        auto s = Store::open(path_);
        for (const auto& [key, value] : written) s->setInt(key, value);
    }
    const std::string original = readBytes(path_);
    // SQLite's default page is 4096 bytes, so a larger save lets the damage fall beyond the first
    // page too.
    ASSERT_GT(original.size(), 4096u);

    int silentOk = 0, setAside = 0, wrongInSilence = 0, wrongAfterReport = 0;
    const int kSeeds = seeds();
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Backups, logs and set-aside files of the previous seed must go, or this one could be
        // restored from them or count them as its own.
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        std::mt19937 rng(static_cast<unsigned>(seed));
        std::string bytes = original;
        const int changes = 1 + seed % 4;
        for (int k = 0; k < changes; ++k) {
            const std::size_t at = rng() % bytes.size();
            // The mask runs from 1 to 255, never 0, so a single change does alter its byte: 0x41
            // with mask 0x01 becomes 0x40.
            bytes[at] = static_cast<char>(bytes[at] ^ (1 + rng() % 255));
        }
        writeBytes(path_, bytes);
        engine::clearLogLines();

        auto s = Store::open(path_);
        const std::string log = engine::takeLogLines();
        const auto aside = setAsideFiles(dir_, "progress.db");
        // Three things must agree: exactly one file set aside, a log line calling the save
        // damaged, and that line naming the file's new path.
        const bool reported = aside.size() == 1 && log.find(" is damaged (") != std::string::npos &&
                              log.find("set aside as " + aside[0].string()) != std::string::npos;
        if (!aside.empty()) {
            EXPECT_TRUE(reported) << log;
            EXPECT_EQ(readBytes(aside[0]), bytes) << "the damaged file is kept as it was";
        }
        for (const auto& [key, value] : written) {
            const int32_t read = s->getInt(key);
            if (read == value) continue;
            // An absent entry reads as 0. Without a report even that is a failure; after one, 0 is
            // accepted as a lost entry, but another wrong value is not.
            if (!reported) {
                ++wrongInSilence;
                ADD_FAILURE() << key << " reads " << read << ", written " << value << "; log: " << log;
            } else if (read != 0) {
                ++wrongAfterReport;
                ADD_FAILURE() << key << " was recovered as " << read << ", written " << value;
            }
        }
        (reported ? setAside : silentOk)++;
        // Whatever was found, the store saves.
        s->setInt("SavedCoins1", 77);
        s.reset();
        engine::clearLogLines();
        EXPECT_EQ(Store::open(path_)->getInt("SavedCoins1"), 77) << engine::takeLogLines();
    }
    std::printf("%d damaged saves: %d read exactly as written, %d reported and set aside\n", kSeeds, silentOk,
                setAside);
    EXPECT_EQ(wrongInSilence, 0);
    EXPECT_EQ(wrongAfterReport, 0);
    // Without this the test would pass even if no damage were ever noticed.
    EXPECT_GT(setAside, 0);
}

TEST_F(StoreTest, RandomlyDamagedLogsAreReadRightRestoredOrSetAside) {
    // Four rounds of every entry: the first closed cleanly (with its backup), the other three one
    // transaction each, left in the log by a copy that was killed.
    constexpr int kRounds = 4, kKeys = 12;
    auto key = [](int k) { return "Saved" + std::to_string(k); };
    // Each entry has its own range, so a value from another entry shows up: entry 3 holds 3000 to
    // 3003 and entry 2 stops at 2003.
    auto value = [](int k, int round) { return 1000 * k + round; };
    {
        auto s = Store::open(path_);
        for (int k = 0; k < kKeys; ++k) s->setInt(key(k), value(k, 0));
    }
    runKilledChild([&] {
        // Releasing the pointer keeps the destructor from running, so the store is never closed
        // and its log stays behind.
        Store* s = Store::open(path_).release();
        for (int round = 1; round < kRounds; ++round) {
            for (int k = 0; k < kKeys; ++k) {
                s->setInt(key(k), value(k, round));
                s->flush();
            }
        }
    });
    const std::string db = readBytes(path_), wal = readBytes(path_ + "-wal"),
                      backup = readBytes(path_ + ".backup-1");
    // A WAL file has a 32-byte header, and each frame is a 24-byte header plus a 4096-byte page,
    // 4120 in all. The log must therefore hold more than 20 frames.
    ASSERT_GT(wal.size(), 32u + 20 * 4120u);
    ASSERT_FALSE(backup.empty());

    int exact = 0, restored = 0, setAside = 0, wrong = 0;
    const int kSeeds = seeds();
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        std::mt19937 rng(static_cast<unsigned>(seed) + 7000u);
        std::string damaged = wal;
        for (int k = 0, changes = 1 + seed % 3; k < changes; ++k) {
            const std::size_t at = rng() % damaged.size();
            damaged[at] = static_cast<char>(damaged[at] ^ (1 + rng() % 255));
        }
        writeBytes(path_, db);
        writeBytes(path_ + "-wal", damaged);
        // Only even seeds get the backup, so both ways out of a damaged log are exercised:
        // restoring, and setting aside with nothing to restore from.
        if (seed % 2 == 0) writeBytes(path_ + ".backup-1", backup);
        engine::clearLogLines();

        auto s = Store::open(path_);
        const std::string notice = s->notice();
        const bool fromBackup = notice.starts_with("Progress restored from a backup of ");
        const bool told = fromBackup || notice.find("damaged") != std::string::npos;
        const auto aside = setAsideFiles(dir_, "progress.db");
        if (told) {
            EXPECT_EQ(aside.size(), 1u);
            if (!aside.empty()) {
                EXPECT_EQ(readBytes(aside[0].string() + "-wal"), damaged) << "the log is kept";
            }
        } else {
            EXPECT_TRUE(aside.empty());
        }
        for (int k = 0; k < kKeys; ++k) {
            const int32_t read = s->getInt(key(k));
            const bool final = read == value(k, kRounds - 1);
            // Told: an older value written for this entry, or nothing, may come back; never another.
            const bool written = read == 0 || (read >= value(k, 0) && read <= value(k, kRounds - 1));
            // In silence only the last round will do: 3003 for entry 3. Once told, 0 or 3000 to
            // 3003 are accepted.
            if ((!told && !final) || !written) {
                ++wrong;
                ADD_FAILURE() << key(k) << " reads " << read << (told ? " after " : " in silence; ")
                              << notice;
            }
        }
        (fromBackup ? restored : told ? setAside : exact)++;
        // Entry 0 only ever held 0 to 3, so reading 5 proves that the new write landed.
        s->setInt(key(0), 5);
        s.reset();
        EXPECT_EQ(Store::open(path_)->getInt(key(0)), 5);
    }
    std::printf("%d damaged logs: %d read exactly as written, %d restored from a backup, %d set aside\n",
                kSeeds, exact, restored, setAside);
    EXPECT_EQ(wrong, 0);
    // One seed adds to just one of the counters, so a run needs at least two seeds to pass both
    // checks.
    EXPECT_GT(restored, 0);
    EXPECT_GT(setAside, 0);
}

}  // namespace
