#include "ads/AdRequests.h"

#include "Names.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "menu/RewardedVideoCalling.h"
#include "platform/Platform.h"

namespace game {
namespace {

void sendTo(const char* objectName, const char* message) {
    engine::World* world = engine::World::current();
    if (!world) return;
    // Only active objects are found; nothing is remembered between requests.
    engine::GameObject* target = world->findByName(objectName);
    if (!target) return;
    target->sendMessage(message, /*requireReceiver=*/true);
}

// A store address is a plain identifier: anything else could turn the address into another one.
bool validIdentifier(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
    return true;
}

}  // namespace

std::string AdRequests::storePagePrefix = "market://details?id=";

void AdRequests::ShowInterstitial() { sendTo(names::kAdsObject, "ShowAd"); }

void AdRequests::LoadAds() {
    sendTo(names::kAdsObject, "LoadAd");
    LoadRewarded();
}

void AdRequests::LoadRewarded() { sendTo(names::kAdsObject, "LoadAd_Rewards"); }
void AdRequests::ShowRewarded() { sendTo(names::kAdsObject, "ShowAd_Reward"); }
void AdRequests::ShowBanner() { sendTo(names::kBannerObject, "showBanner"); }
void AdRequests::HideBanner() { sendTo(names::kBannerObject, "hideBanner"); }

void AdRequests::OpenStorePage() {
    const std::string& id = engine::Platform::get().applicationIdentifier();
    if (!validIdentifier(id)) {
        engine::logf(engine::LogLevel::Warning, "ads", "store page not opened: bad application identifier '%s'",
                     id.c_str());
        return;
    }
    engine::Platform::get().openUrl(storePagePrefix + id);
}

void AdRequests::DeliverReward() {
    engine::World* world = engine::World::current();
    if (!world) return;
    auto* reward = world->findComponent<RewardedVideoCalling>();
    if (!reward) return;  // no reward component active: the reward is dropped
    reward->gameObject().sendMessage("HandleShowResult", /*requireReceiver=*/true);
}

}  // namespace game
