/*
 * Judges the game's progress writes one at a time against a running balance, tallying wins,
 * credits, purchases and the session's own changes apart. onLogLine splits a line into entry and
 * value, has onWrite judge it, then remembers it, because a coin write is explained by the write
 * just before it. A broken rule comes back as false with the reason in `problem`.
 */
#include "CoinLedger.h"

#include <charconv>

namespace soak {
namespace {

constexpr std::string_view kProgress = "progress: ";
constexpr std::string_view kOwnedPrefix = "SavedFighterOwned";

}  // namespace

bool CoinLedger::onLogLine(std::string_view line, std::string& problem) {
    if (line.substr(0, kProgress.size()) != kProgress) return true;
    line.remove_prefix(kProgress.size());
    const std::size_t eq = line.find(" = ");
    int value = 0;
    if (eq == std::string_view::npos) {
        problem = "unreadable progress line '" + std::string(line) + "'";
        return false;
    }
    const std::string_view number = line.substr(eq + 3);
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole rest must be one number: from_chars stops after 200 in "200x" without an error, so
    // the end pointer is checked too.
    if (res.ec != std::errc() || res.ptr != number.data() + number.size()) {
        problem = "unreadable progress value in '" + std::string(line) + "'";
        return false;
    }
    const bool ok = onWrite(line.substr(0, eq), value, problem);
    // Stored only now, since onWrite still needs the write before this one.
    previousEntry_ = std::string(line.substr(0, eq));
    previousValue_ = value;
    return ok;
}

bool CoinLedger::onWrite(std::string_view entry, int value, std::string& problem) {
    if (entry.substr(0, kOwnedPrefix.size()) == kOwnedPrefix) {
        const int fighter = entry.back() - '0';
        // The range is checked before `fighter` indexes owned_; a two-digit suffix fails on its
        // length.
        if (entry.size() != kOwnedPrefix.size() + 1 || fighter < 1 || fighter > 3 || value != 1) {
            problem = "unexpected ownership write " + std::string(entry) + " = " + std::to_string(value);
            return false;
        }
        // Read before the flag is set, or a first purchase would count as a repeat.
        ownershipWasNew_ = !owned_[static_cast<std::size_t>(fighter)];
        owned_[static_cast<std::size_t>(fighter)] = true;
        return true;
    }
    if (entry != "SavedCoins") return true;
    const int change = value - coins_;
    const std::string what = "coins " + std::to_string(coins_) + " -> " + std::to_string(value);
    coins_ = value;
    if (change == 100 && previousEntry_ == "SavedSelectedLevel") {
        ++completions_;
        return true;
    }
    if (change == 100) {
        if (!coinsVideoPending_ || !rewardWindow_) {
            problem = what + ": a credit without a watched coins video";
            return false;
        }
        // Used up here, so a second credit needs another video asked for.
        coinsVideoPending_ = false;
        ++credits_;
        return true;
    }
    // From 500 to 300 the change is -200, which gives fighter 2. A change of -250 also divides to
    // 2 but fails the remainder test, and an unchanged balance gives 0 and is refused.
    const int fighter = -change / 100;
    if (change < 0 && change % 100 == 0 && fighter >= 1 && fighter <= 3) {
        if (previousEntry_ != std::string(kOwnedPrefix) + std::to_string(fighter) || previousValue_ != 1) {
            problem = what + ": a charge of fighter " + std::to_string(fighter) +
                      "'s price without its ownership write just before (last write: " + previousEntry_ + ")";
            return false;
        }
        // The purchase does not ask whether the fighter is owned: a reward video asked for and
        // then skipped stays pending, and a later video in the same visit buys the fighter again.
        if (!ownershipWasNew_) ++repeatPurchases_;
        purchases_ -= change;
        return true;
    }
    problem =
        what + ": neither a win, a coins video nor a fighter's price (last write: " + previousEntry_ + ")";
    return false;
}

void CoinLedger::sessionSetCoins(int value) {
    // Only the difference is added: setting 500 over a balance of 200 adds 300.
    sessionChanges_ += value - coins_;
    coins_ = value;
    previousEntry_.clear();
}

}  // namespace soak
