// Turns the relay's ad requests into provider calls, walking each format's network queue front to
// back. The saved ads-disabled flag switches every operation off; the banner does not read it.
#pragma once

#include <deque>
#include <memory>

#include "ads/AdNetwork.h"
#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class AdsController : public engine::Component {
  public:
    // First in, first out; walked without removing anything. Shared by every ads controller of the
    // process: empty until the first controller starts, then never changed.
    using NetworkQueue = std::deque<AdNetwork>;
    static std::unique_ptr<NetworkQueue> interstitialQueue;
    static std::unique_ptr<NetworkQueue> rewardedQueue;

    void start() override;
    // Message targets of the ad request relay.
    void ShowAd();
    void LoadAd();
    void LoadAd_Rewards();
    void ShowAd_Reward();

    static void reflect(engine::TypeBuilder<AdsController>& t);
};

}  // namespace game
