// The game killed at random moments while it plays and buys: every write it reported before the
// kill is in the save file, the file is whole, and the next start reads it as it is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "Child.h"
#include "level/ProgressStore.h"
#include "store/Store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 20;
constexpr unsigned kSeed = 20261229;

struct Write {
    std::string entry;
    int value;
    bool operator==(const Write&) const = default;
};
using Progress = std::map<std::string, int>;  // entry name -> value

std::vector<std::string> commandLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") != std::string::npos) out.push_back(line);
    }
    return out;
}

// The writes the game reported, oldest first: each `store set` answered "ok", and each
// "progress: Entry = N" a `log` printed. An unfinished last line was cut off by the kill.
std::vector<Write> reportedWrites(const std::vector<std::string>& commands, const std::string& out) {
    std::vector<Write> writes;
    std::istringstream lines(out);
    std::string line;
    for (std::size_t k = 0; k < commands.size() && std::getline(lines, line) && !lines.eof(); ++k) {
        std::istringstream words(commands[k]);
        std::string cmd, sub, entry;
        int value = 0;
        words >> cmd >> sub >> entry >> value;
        if (cmd == "store" && sub == "set" && line == "ok") writes.push_back({entry, value});
        if (cmd != "log") continue;
        for (std::size_t at = line.find("progress: "); at != std::string::npos;
             at = line.find("progress: ", at + 1)) {
            std::istringstream w(line.substr(at + 10));
            std::string name, eq;
            if (w >> name >> eq >> value) writes.push_back({name, value});
        }
    }
    return writes;
}

// What the file says about the entries written, and whether SQLite finds it whole.
bool readSave(const fs::path& file, const std::vector<Write>& all, Progress& out, std::string& integrity) {
    sqlite3* db = nullptr;
    if (!fs::exists(file)) {
        integrity = "ok";  // killed before the file was made: nothing saved yet
        for (const Write& w : all) out[w.entry] = 0;
        return true;
    }
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    integrity =
        sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "?";
    sqlite3_finalize(s);
    // Killed before the table was made reads as nothing saved.
    sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &s, nullptr);
    for (const Write& w : all) {
        const char* key = game::ProgressStore::keyOfEntryName(w.entry);
        int value = 0;
        if (s) {
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
            sqlite3_reset(s);
        }
        out[w.entry] = value;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return true;
}

Progress after(const std::vector<Write>& all, std::size_t n) {
    Progress p;
    for (const Write& w : all) p[w.entry] = 0;
    for (std::size_t k = 0; k < n; ++k) p[all[k].entry] = all[k].value;
    return p;
}

std::string show(const Progress& p) {
    std::string s;
    for (const auto& [k, v] : p) s += k + "=" + std::to_string(v) + " ";
    return s;
}

TEST(SaveUnderKill, EveryReportedWriteSurvives) {
    const std::string script = std::string(ROBUST_DIR) + "/play_and_buy.script";
    const std::vector<std::string> commands = commandLines(script);
    const fs::path dir = fs::temp_directory_path() / ("brawler-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto play = [&](const fs::path& save) {
        return std::vector<std::string>{BRAWLER_EXE, "--headless", "--script",
                                        script,      "--store",    save.string()};
    };

    // An uninterrupted run gives every write in order (the run is seeded, so each killed run
    // follows it) and how long a whole run takes.
    const auto start = std::chrono::steady_clock::now();
    robust::Child whole(play(dir / "whole.db"), "");
    ASSERT_TRUE(whole.waitFor(60));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(whole.exitStatus(), 0) << whole.err();
    const std::vector<Write> all = reportedWrites(commands, whole.out() + "\n");
    ASSERT_GT(all.size(), 50u);

    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<double> moment(0.0, seconds * 1.1);
    for (int kill = 0; kill < kKills; ++kill) {
        const fs::path save = dir / ("kill" + std::to_string(kill) + ".db");
        const double at = moment(rng);
        robust::Child game(play(save), "");
        if (!game.waitFor(at)) game.kill();
        SCOPED_TRACE("kill " + std::to_string(kill) + " at " + std::to_string(at) + " s");

        const std::vector<Write> reported = reportedWrites(commands, game.out());
        ASSERT_LE(reported.size(), all.size());
        ASSERT_TRUE(std::equal(reported.begin(), reported.end(), all.begin()))
            << "the run left the seeded path";
        Progress saved;
        std::string integrity;
        ASSERT_TRUE(readSave(save, all, saved, integrity)) << integrity;
        EXPECT_EQ(integrity, "ok");
        // Writes land one at a time in order: the file holds every reported one, and perhaps a
        // few the kill kept from being reported.
        bool matches = false;
        for (std::size_t n = reported.size(); n <= all.size() && !matches; ++n)
            matches = after(all, n) == saved;
        EXPECT_TRUE(matches) << "file: " << show(saved)
                             << "\nreported: " << show(after(all, reported.size()));

        // The next start reads the killed file as it is, and plays on it.
        robust::Child next(
            {BRAWLER_EXE, "--headless", "--script", "-", "--store", save.string()},
            "expect store get SavedCoins = " + std::to_string(saved["SavedCoins"]) +
                "\nlaunch\nstep 10\nstore set SavedCoins 7\nexpect store get SavedCoins = 7\n");
        ASSERT_TRUE(next.waitFor(30));
        EXPECT_EQ(next.exitStatus(), 0) << next.out() << next.err();
        EXPECT_EQ(next.err().find("damaged"), std::string::npos) << next.err();
    }
    fs::remove_all(dir);
}

// The writes land on a thread of their own: a kill the moment a write was answered, with the next
// one already on its way, still finds the answered one in the file.
TEST(SaveUnderKill, AKillJustAfterAnAnsweredWriteKeepsIt) {
    // In the working folder rather than the temporary one: a disk whose sync takes its time, where a
    // temporary folder in memory would have every write landed before the kill could come.
    const fs::path dir = fs::current_path() / ("brawler-kill-now-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    constexpr int kWrites = 40;
    std::string script;
    // A few frames between the writes, as in play: the game is still running when the kill comes.
    for (int k = 1; k <= kWrites; ++k)
        script += "store set SavedCoins " + std::to_string(100 * k) + "\nstep 20\n";
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> answers(1, kWrites - 1);
    for (int trial = 0; trial < 8; ++trial) {
        // Each write is answered on an odd line, its frames on the even one after.
        const int n = 2 * answers(rng) - 1;
        SCOPED_TRACE("killed after answer " + std::to_string(n));
        const fs::path save = dir / ("now" + std::to_string(trial) + ".db");
        robust::Child game({BRAWLER_EXE, "--headless", "--script", "-", "--store", save.string()}, script);
        auto lines = [](const std::string& out) {
            return static_cast<int>(std::count(out.begin(), out.end(), '\n'));
        };
        ASSERT_TRUE(game.waitForOut([&](const std::string& out) { return lines(out) >= n; }, 30))
            << game.err();
        game.kill();
        const int reported = (lines(game.out()) + 1) / 2;
        const int coins =
            engine::Store::open(save.string())->getInt(game::ProgressStore::key(game::SavedEntry::Coins));
        EXPECT_GE(coins, 100 * reported) << "an answered write was lost";
        EXPECT_LE(coins, 100 * (reported + 1));
    }
    fs::remove_all(dir);
}

}  // namespace
