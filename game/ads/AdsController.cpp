#include "ads/AdsController.h"

#include <vector>

#include "ads/AdConfig.h"
#include "ads/AdProviderFactory.h"
#include "ads/AdRequests.h"
#include "level/ProgressStore.h"

namespace game {
namespace {

using ProviderOf = AdProvider& (*)(AdNetwork);

// Read at every call: a changed flag counts from the next request on.
bool adsDisabled() {
    return ProgressStore::get(SavedEntry::AdsDisabled) == 1;
}

std::unique_ptr<AdsController::NetworkQueue> buildQueue(const std::vector<AdNetwork>& networks) {
    return std::make_unique<AdsController::NetworkQueue>(networks.begin(), networks.end());
}

// The first provider with something to show gets the request; the others are not asked.
void showFirstReady(const AdsController::NetworkQueue* queue, ProviderOf providerOf) {
    if (adsDisabled() || !queue) return;
    for (AdNetwork n : *queue) {
        AdProvider& p = providerOf(n);
        if (p.IsReady()) {
            p.Show();
            return;
        }
    }
}

void loadAll(const AdsController::NetworkQueue* queue, ProviderOf providerOf) {
    if (adsDisabled() || !queue) return;
    for (AdNetwork n : *queue) providerOf(n).Load();
}

}  // namespace

std::unique_ptr<AdsController::NetworkQueue> AdsController::interstitialQueue;
std::unique_ptr<AdsController::NetworkQueue> AdsController::rewardedQueue;

void AdsController::start() {
    // The queues are built even with ads switched off, so a later controller finds them ready.
    if (!interstitialQueue) interstitialQueue = buildQueue(AdConfig::InterstitialNetworks());
    if (!rewardedQueue) rewardedQueue = buildQueue(AdConfig::RewardedNetworks());
    if (adsDisabled()) return;
    // A player who has won a fight before (in an earlier session) is past the pacing's milestone.
    if (ProgressStore::get(SavedEntry::LevelsUnlocked) > 0) AdRequests::FightWon();
    // Each controller initialises again: the SDK takes it, and the rewarded handlers stay single.
    for (AdNetwork n : *interstitialQueue) AdProviderFactory::ForInterstitial(n).Init();
    for (AdNetwork n : *rewardedQueue) AdProviderFactory::ForRewarded(n).Init();
}

void AdsController::ShowAd() {
    showFirstReady(interstitialQueue.get(), &AdProviderFactory::ForInterstitial);
}
void AdsController::LoadAd() {
    loadAll(interstitialQueue.get(), &AdProviderFactory::ForInterstitial);
}
void AdsController::LoadAd_Rewards() {
    loadAll(rewardedQueue.get(), &AdProviderFactory::ForRewarded);
}
void AdsController::ShowAd_Reward() {
    showFirstReady(rewardedQueue.get(), &AdProviderFactory::ForRewarded);
}

void AdsController::reflect(engine::TypeBuilder<AdsController>& t) {
    t.op("ShowAd", &AdsController::ShowAd);
    t.op("LoadAd", &AdsController::LoadAd);
    t.op("LoadAd_Rewards", &AdsController::LoadAd_Rewards);
    t.op("ShowAd_Reward", &AdsController::ShowAd_Reward);
}

}  // namespace game
