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
    // False (logged, and shown on the scene's notice) when no address could be opened.
    static bool OpenStorePage();
    static void DeliverReward();
    // A fight won: the point from which the ad service's pacing lets interstitials show.
    static void FightWon();

    // Settings: the store page is this prefix followed at once by the platform's application id.
    // The desktop opens the store's web page in the browser; a phone build sets the store app's
    // market address instead, which a desktop has nothing to open with.
    static constexpr const char* kWebStorePagePrefix = "https://play.google.com/store/apps/details?id=";
    static constexpr const char* kMarketStorePagePrefix = "market://details?id=";
    static std::string storePagePrefix;
};

}  // namespace game
