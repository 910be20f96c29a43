// Follows the game's progress writes, read from its log ("progress: SavedCoins = 200"), and holds
// them to the rules of the coin balance: every change is +100 for a won level (its selected-level
// write comes just before) or for a watched coins video, or the price of fighter 1, 2 or 3
// (100, 200, 300) paid with that fighter's ownership write just before it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace soak {

class CoinLedger {
  public:
    // The game writes a win's or a purchase's entries within one call, so they come in one read of
    // the log: "just before" never reaches into an earlier read.
    void newBatch() { previousEntry_.clear(); }
    // One log line of any module; false with `problem` set when it breaks a rule.
    bool onLogLine(std::string_view line, std::string& problem);
    // The session wrote the balance itself (`store set SavedCoins`).
    void sessionSetCoins(int value);
    // A coins video was asked for in the menu: its reward may be paid once, while the menu lasts.
    void coinsVideoAsked() { coinsVideoPending_ = true; }
    void menuLeft() { coinsVideoPending_ = false; }
    // Rewards are paid only in the frames right after a video was watched.
    void setRewardWindow(bool open) { rewardWindow_ = open; }

    int coins() const { return coins_; }
    int completions() const { return completions_; }
    int credits() const { return credits_; }
    int purchases() const { return purchases_; }
    // Charges for a fighter that was already owned.
    int repeatPurchases() const { return repeatPurchases_; }
    // What the balance must read: 100 x completions - purchases + 100 x credits + the session's own
    // changes.
    int expectedCoins() const { return 100 * completions_ - purchases_ + 100 * credits_ + sessionChanges_; }
    bool owned(int fighter) const { return owned_[static_cast<std::size_t>(fighter)]; }

  private:
    bool onWrite(std::string_view entry, int value, std::string& problem);

    int coins_ = 0;
    int completions_ = 0;
    int credits_ = 0;
    int purchases_ = 0;
    int repeatPurchases_ = 0;
    int sessionChanges_ = 0;
    std::array<bool, 4> owned_{true, false, false, false};
    std::string previousEntry_;
    int previousValue_ = 0;
    bool ownershipWasNew_ = false;  // the last ownership write was of a fighter not owned before
    bool coinsVideoPending_ = false;
    bool rewardWindow_ = false;
};

}  // namespace soak
