#include "menu/RewardedVideoCalling.h"

#include "SceneSwitches.h"
#include "ads/AdRequests.h"
#include "core/Log.h"
#include "level/ProgressStore.h"
#include "platform/Platform.h"

namespace game {
namespace {

constexpr const char* kLog = "menu";
constexpr const char* kFighter1VideoWatched = "fighter 1 reward video watched: unlocking";
constexpr const char* kFighter1VideoPaid = "fighter 1 reward video paid out";

constexpr std::int32_t kCoinsPerVideo = 100;
constexpr std::size_t kRewardButtons = 5;

}  // namespace

bool RewardedVideoCalling::RewardVideo1 = false;
bool RewardedVideoCalling::RewardVideo2 = false;
bool RewardedVideoCalling::RewardVideo3 = false;

void RewardedVideoCalling::start() {
    HideClaimedRewards();
}

void RewardedVideoCalling::HideClaimedRewards() {
    for (std::size_t k = 0; k < kRewardButtons; ++k)
        if (ProgressStore::get(ProgressStore::rewardClaimed(static_cast<int>(k))) == 1)
            setActiveAt(rewardBtn, k, false);
}

// The claim is saved at the click, watched or not: a used reward button stays hidden from the
// next menu visit on.
void RewardedVideoCalling::mp5() {
    ProgressStore::set(SavedEntry::RewardClaimed0, 1);
    fighter1RewardPending = true;
    RewardVideo1 = true;
}

void RewardedVideoCalling::ak47() {
    ProgressStore::set(SavedEntry::RewardClaimed1, 1);
    fighter2RewardPending = true;
    RewardVideo2 = true;
}

void RewardedVideoCalling::m416() {
    ProgressStore::set(SavedEntry::RewardClaimed2, 1);
    fighter3RewardPending = true;
    RewardVideo3 = true;
}

void RewardedVideoCalling::menuVideos() {
    coinsRewardPending = true;
}

void RewardedVideoCalling::ShowRewardedAd() {
    if (engine::Platform::get().networkReachable()) AdRequests::ShowRewarded();
}

void RewardedVideoCalling::HandleShowResult() {
    // Prepare the next video before paying out this one.
    AdRequests::LoadRewarded();
    MenuManager* menu = mplayerselectionmanager.get();
    // The coins credit is paid after this delivery's unlocks (see the end).
    const bool credit = coinsRewardPending;
    coinsRewardPending = false;
    if (fighter1RewardPending) {
        engine::logInfo(kLog, kFighter1VideoWatched);
        fighter1RewardPending = false;
        if (menu) menu->unlockByVideo(1);
        engine::logInfo(kLog, kFighter1VideoPaid);
        setActiveAt(rewardBtn, 0, false);
        setActiveAt(BuyBtns, 0, false);
        RewardVideo1 = true;
    }
    if (fighter2RewardPending) {
        fighter2RewardPending = false;
        if (menu) menu->unlockByVideo(2);
        setActiveAt(rewardBtn, 1, false);
        setActiveAt(BuyBtns, 1, false);
        RewardVideo2 = true;
    }
    if (fighter3RewardPending) {
        fighter3RewardPending = false;
        setActiveAt(rewardBtn, 2, false);
        if (menu) menu->unlockByVideo(3);
        setActiveAt(BuyBtns, 2, false);
    }
    // The coins credit: the stored balance plus 100, read and written in one step, after the
    // unlocks above (which charge nothing) so that no coin is ever lost. The menu's working copy
    // and its labels take the credit too, so the balance shown is the one a purchase charges.
    if (credit) {
        ProgressStore::set(SavedEntry::Coins,
                           ProgressStore::add(ProgressStore::get(SavedEntry::Coins), kCoinsPerVideo));
        if (menu) menu->credit(kCoinsPerVideo);
    }
}

void RewardedVideoCalling::forgetFighterReward(std::int32_t fighter) {
    if (fighter == 1) fighter1RewardPending = false;
    if (fighter == 2) fighter2RewardPending = false;
    if (fighter == 3) fighter3RewardPending = false;
}

void RewardedVideoCalling::reflect(engine::TypeBuilder<RewardedVideoCalling>& t) {
    t.field("mplayerselectionmanager", &RewardedVideoCalling::mplayerselectionmanager);
    t.field("rewardBtn", &RewardedVideoCalling::rewardBtn);
    t.field("BuyBtns", &RewardedVideoCalling::BuyBtns);
    t.field("coinsRewardPending", &RewardedVideoCalling::coinsRewardPending, engine::Access::Private);
    t.field("fighter1RewardPending", &RewardedVideoCalling::fighter1RewardPending, engine::Access::Private);
    t.field("fighter2RewardPending", &RewardedVideoCalling::fighter2RewardPending, engine::Access::Private);
    t.field("fighter3RewardPending", &RewardedVideoCalling::fighter3RewardPending, engine::Access::Private);
    t.op("HideClaimedRewards", &RewardedVideoCalling::HideClaimedRewards);
    t.op("mp5", &RewardedVideoCalling::mp5);
    t.op("ak47", &RewardedVideoCalling::ak47);
    t.op("m416", &RewardedVideoCalling::m416);
    t.op("menuVideos", &RewardedVideoCalling::menuVideos);
    t.op("ShowRewardedAd", &RewardedVideoCalling::ShowRewardedAd);
    t.op("HandleShowResult", &RewardedVideoCalling::HandleShowResult);
}

}  // namespace game
