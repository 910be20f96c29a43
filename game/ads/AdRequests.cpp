#include "ads/AdRequests.h"

#include "Names.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "mediation/Agent.h"
#include "menu/Notice.h"
#include "menu/RewardedVideoCalling.h"
#include "platform/Platform.h"

namespace game {
namespace {

// Each message is exactly the name of the operation it runs on the receiving components.
constexpr const char* kShowInterstitialMessage = "ShowAd";
constexpr const char* kLoadInterstitialMessage = "LoadAd";
constexpr const char* kLoadRewardedMessage = "LoadAd_Rewards";
constexpr const char* kShowRewardedMessage = "ShowAd_Reward";
constexpr const char* kShowBannerMessage = "showBanner";
constexpr const char* kHideBannerMessage = "hideBanner";
constexpr const char* kRewardMessage = "HandleShowResult";

void sendTo(const char* objectName, const char* message) {
    engine::World* world = engine::World::current();
    if (!world) return;
    // Only active objects are found; nothing is remembered between requests.
    engine::GameObject* target = world->findByName(objectName);
    if (!target) return;
    target->sendMessage(message, /*requireReceiver=*/true);
}

// A store identifier is letters, digits, dots and underscores (com.brawler.game).
bool validIdentifier(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
    return true;
}

}  // namespace

std::string AdRequests::storePagePrefix = AdRequests::kWebStorePagePrefix;

void AdRequests::FightWon() {
    engine::mediation::Agent::get().reachPacingMilestone();
}

void AdRequests::ShowInterstitial() {
    sendTo(names::kAdsObject, kShowInterstitialMessage);
}

void AdRequests::LoadAds() {
    sendTo(names::kAdsObject, kLoadInterstitialMessage);
    LoadRewarded();
}

void AdRequests::LoadRewarded() {
    sendTo(names::kAdsObject, kLoadRewardedMessage);
}
void AdRequests::ShowRewarded() {
    sendTo(names::kAdsObject, kShowRewardedMessage);
}
void AdRequests::ShowBanner() {
    sendTo(names::kBannerObject, kShowBannerMessage);
}
void AdRequests::HideBanner() {
    sendTo(names::kBannerObject, kHideBannerMessage);
}

// The identifier follows the prefix directly. The prefix fixes the address's scheme, and the
// platform opens only store and web addresses, never through a shell.
bool AdRequests::OpenStorePage() {
    const std::string& id = engine::Platform::get().applicationIdentifier();
    // The identifier is appended as it stands, so one that could change the address (a query, a
    // path, another scheme) is refused rather than opened.
    if (!validIdentifier(id)) {
        engine::logf(engine::LogLevel::Warning, "ads",
                     "store page not opened: bad application identifier '%s'", id.c_str());
    } else if (engine::Platform::get().openUrl(storePagePrefix + id)) {
        return true;
    }
    // The player pressed a button: say why nothing came up rather than leave them waiting.
    Notice::post(Notice::kStorePageFailed);
    return false;
}

void AdRequests::DeliverReward() {
    engine::World* world = engine::World::current();
    if (!world) return;
    auto* reward = world->findComponent<RewardedVideoCalling>();
    if (!reward) return;  // no reward component active: the reward is dropped
    reward->gameObject().sendMessage(kRewardMessage, /*requireReceiver=*/true);
}

}  // namespace game
