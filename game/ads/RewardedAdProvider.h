// The mediation SDK's rewarded video behind the provider contract. An earned reward goes to the
// ad request relay, which hands it to the menu's reward component.
#pragma once

#include "ads/AdProvider.h"
#include "mediation/MediationTypes.h"

namespace game {

class RewardedAdProvider : public AdProvider {
  public:
    // Created (and its SDK handlers registered) on first request, never released.
    static RewardedAdProvider* instance;
    static RewardedAdProvider* Instance();

    void Init() override;
    void Load() override;
    void Show() override;
    bool IsReady() override;

    // The SDK's last availability answer, as read by IsReady.
    bool videoAvailable = false;

    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const std::string& placement);
    void RewardedVideoAdShowFailedEvent(const std::string& error);
};

}  // namespace game
