// Which provider serves a network value. Stateless: the providers keep their own single instances.
#pragma once

#include "ads/AdNetwork.h"
#include "ads/AdProvider.h"

namespace game {

class AdProviderFactory {
  public:
    AdProviderFactory() = delete;
    static AdProvider& ForInterstitial(AdNetwork network);
    static AdProvider& ForRewarded(AdNetwork network);
};

}  // namespace game
