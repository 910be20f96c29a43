// The one entry point through which the game asks for ad actions. It keeps nothing: every request
// finds its target by name at the moment of the call, so a scene without ad objects still runs and
// an absent target simply does nothing.
#pragma once

#include <string>

namespace game {

class AdRequests {
public:
    static void ShowInterstitial();
    static void LoadAds();  // interstitials, then rewarded videos: two separate requests
    static void LoadRewarded();
    static void ShowRewarded();
    static void ShowBanner();
    static void HideBanner();
    static void OpenStorePage();
    static void DeliverReward();

    // Settings: the store page is this prefix followed at once by the platform's application id.
    static std::string storePagePrefix;
};

}  // namespace game
