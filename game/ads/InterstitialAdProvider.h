// The mediation SDK's full-screen interstitial behind the provider contract.
#pragma once

#include "ads/AdProvider.h"

namespace game {

class InterstitialAdProvider : public AdProvider {
  public:
    // Created (and initialised with the SDK) on first request, never released.
    static InterstitialAdProvider* instance;
    static InterstitialAdProvider* Instance();

    void Init() override;
    void Load() override;
    void Show() override;
    bool IsReady() override;
};

}  // namespace game
