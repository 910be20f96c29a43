// Turns watched rewarded videos into rewards: 100 coins, or a fighter unlocked through the menu's
// purchases. The reward buttons mark what is asked for at the click; the ad relay delivers the
// watched video here as the named message HandleShowResult.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "menu/MenuManager.h"
#include "reflect/Registry.h"

namespace game {

class RewardedVideoCalling : public engine::Component {
  public:
    // Set when the reward video of fighter 1, 2 or 3 is asked for; never cleared while the
    // process runs, never saved. The purchases read them.
    static bool RewardVideo1;
    static bool RewardVideo2;
    static bool RewardVideo3;

    engine::Ref<MenuManager> mplayerselectionmanager;
    // Entries 0..2: the reward buttons of fighters 1..3 (the menu's own rewardBtn); 3 and 4: two
    // further reward buttons.
    std::vector<engine::Ref<engine::GameObject>> rewardBtn;
    // The buy buttons of fighters 1..3 (the menu's BuyButton).
    std::vector<engine::Ref<engine::GameObject>> BuyBtns;

    void start() override;

    void HideClaimedRewards();
    void mp5();
    void ak47();
    void m416();
    void menuVideos();
    void ShowRewardedAd();
    void HandleShowResult();
    // Fighter 1..3 was bought with coins: a video of it still to come has nothing to unlock.
    void forgetFighterReward(std::int32_t fighter);

    static void reflect(engine::TypeBuilder<RewardedVideoCalling>& t);

  private:
    // What was asked for in this menu visit and not yet paid out.
    bool coinsRewardPending = false;
    bool fighter1RewardPending = false;
    bool fighter2RewardPending = false;
    bool fighter3RewardPending = false;
};

}  // namespace game
