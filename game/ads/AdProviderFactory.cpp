#include "ads/AdProviderFactory.h"

#include "ads/InterstitialAdProvider.h"
#include "ads/NullAdProvider.h"
#include "ads/RewardedAdProvider.h"

namespace game {

// Every network but None goes through the mediation SDK, which does the picking itself.
AdProvider& AdProviderFactory::ForInterstitial(AdNetwork network) {
    if (network == AdNetwork::None) return *NullAdProvider::Instance();
    return *InterstitialAdProvider::Instance();
}

AdProvider& AdProviderFactory::ForRewarded(AdNetwork) {
    return *RewardedAdProvider::Instance();
}

}  // namespace game
