// The ad set-up: the mediation SDK's application key and the networks each ad format goes through,
// in the order they are tried.
#pragma once

#include <string>
#include <vector>

#include "ads/AdNetwork.h"

namespace game {

class AdConfig {
  public:
    AdConfig() = delete;
    // The key the mediation service issued for the game; BRAWLER_MEDIATION_KEY overrides it (a
    // test build or a store build with its own key).
    static std::string MediationAppKey;
    // A new list on every call.
    static std::vector<AdNetwork> InterstitialNetworks();
    static std::vector<AdNetwork> RewardedNetworks();
};

}  // namespace game
