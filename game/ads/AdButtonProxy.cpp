/*
 * Forwards two scene-bound operations to AdRequests and holds no state; LoadAd there requests
 * interstitials, then rewarded videos.
 */
#include "ads/AdButtonProxy.h"

#include "ads/AdRequests.h"

namespace game {

void AdButtonProxy::ShowAd() {
    AdRequests::ShowInterstitial();
}
void AdButtonProxy::LoadAd() {
    AdRequests::LoadAds();
}

void AdButtonProxy::reflect(engine::TypeBuilder<AdButtonProxy>& t) {
    t.op("ShowAd", &AdButtonProxy::ShowAd);
    t.op("LoadAd", &AdButtonProxy::LoadAd);
}

}  // namespace game
