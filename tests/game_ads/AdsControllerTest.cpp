// The ads controller: shared queues built once, the ads-disabled flag read at every call, and the
// first ready provider taking a show.
#include <gtest/gtest.h>

#include "AdsStage.h"
#include "ads/AdConfig.h"
#include "ads/AdsController.h"
#include "ads/InterstitialAdProvider.h"
#include "ads/NullAdProvider.h"
#include "ads/RewardedAdProvider.h"
#include "level/ProgressStore.h"

using namespace adstest;
using game::AdNetwork;
using game::AdsController;
using game::ProgressStore;
using game::SavedEntry;

namespace {

const std::string& initCall() {
    static const std::string call = "init:" + game::AdConfig::MediationAppKey;
    return call;
}

class AdsControllerTest : public ::testing::Test {
  protected:
    // The queues and providers outlive a test, so what an earlier one left is cleared here.
    // Creating the interstitial provider sends an init, which is why the call log is emptied last.
    void SetUp() override {
        AdsController::interstitialQueue.reset();
        AdsController::rewardedQueue.reset();
        // The providers live for the process: make them now so each test sees the same SDK calls.
        game::NullAdProvider::Instance()->ready = false;
        game::InterstitialAdProvider::Instance();
        game::RewardedAdProvider::Instance()->videoAvailable = false;
        s.calls();
    }

    // The object is awake but has had no frame: the controller starts, and builds its queues, only
    // once the caller runs s.frames(1).
    AdsController* controller(const std::string& name) {
        return s.live<AdsController>(name)->getComponent<AdsController>();
    }
    void allRequests(AdsController& c) {
        c.LoadAd();
        c.LoadAd_Rewards();
        c.ShowAd();
        c.ShowAd_Reward();
    }

    AdsStage s;
};

}  // namespace

// The instance pointers are nulled so that a provider created on the way would show up as a
// non-null one. They are put back at the end so later tests reuse the same objects.
TEST_F(AdsControllerTest, RequestsBeforeAnyStartDoNothingAndCreateNothing) {
    game::NullAdProvider* keptNull = game::NullAdProvider::instance;
    game::InterstitialAdProvider* keptInterstitial = game::InterstitialAdProvider::instance;
    game::RewardedAdProvider* keptRewarded = game::RewardedAdProvider::instance;
    game::NullAdProvider::instance = nullptr;
    game::InterstitialAdProvider::instance = nullptr;
    game::RewardedAdProvider::instance = nullptr;

    allRequests(*controller("AdsManager"));  // its first frame has not come yet
    EXPECT_EQ(s.calls(), "-");
    EXPECT_EQ(game::NullAdProvider::instance, nullptr);
    EXPECT_EQ(game::InterstitialAdProvider::instance, nullptr);
    EXPECT_EQ(game::RewardedAdProvider::instance, nullptr);
    EXPECT_FALSE(AdsController::interstitialQueue);

    game::NullAdProvider::instance = keptNull;
    game::InterstitialAdProvider::instance = keptInterstitial;
    game::RewardedAdProvider::instance = keptRewarded;
}

struct FlagCase {
    std::int32_t adsDisabled;
    bool initialises;
};

class AdsDisabledFlag : public AdsControllerTest, public ::testing::WithParamInterface<FlagCase> {};

// Only 1 switches ads off; the queues are built either way.
TEST_P(AdsDisabledFlag, QueuesAreBuiltOnceAndEveryStartInitialisesUnlessDisabled) {
    const FlagCase c = GetParam();
    ProgressStore::set(SavedEntry::AdsDisabled, c.adsDisabled);
    controller("AdsManager");
    s.frames(1);
    ASSERT_TRUE(AdsController::interstitialQueue && AdsController::rewardedQueue);
    // The address tells a kept queue from one rebuilt with the same contents, which comparing
    // values could not.
    const AdsController::NetworkQueue* built = AdsController::interstitialQueue.get();
    // Order matters: the mediation is tried first and None is the fallback. The rewarded queue has
    // no fallback.
    EXPECT_EQ(*AdsController::interstitialQueue,
              (AdsController::NetworkQueue{AdNetwork::Mediation, AdNetwork::None}));
    EXPECT_EQ(*AdsController::rewardedQueue, (AdsController::NetworkQueue{AdNetwork::Mediation}));
    const std::string expected = c.initialises ? initCall() : "-";
    EXPECT_EQ(s.calls(), expected);

    // The next scene's controller finds the queues built and initialises again.
    controller("AdsManager2");
    s.frames(1);
    EXPECT_EQ(AdsController::interstitialQueue.get(), built);
    // The log was emptied by the check above, so this is the second frame alone: the new
    // controller's one init and none from the first controller, which is still in the world.
    EXPECT_EQ(s.calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsDisabledFlag,
                         ::testing::Values(FlagCase{0, true}, FlagCase{1, false}, FlagCase{2, true}),
                         [](const auto& info) { return "Saved" + std::to_string(info.param.adsDisabled); });

TEST_F(AdsControllerTest, TheFlagIsReadAtEveryRequest) {
    AdsController* c = controller("AdsManager");
    s.frames(1);
    s.agent().update(kLoadTime);  // a rewarded video is available
    s.calls();
    ProgressStore::set(SavedEntry::AdsDisabled, 1);
    allRequests(*c);
    EXPECT_EQ(s.calls(), "-");
    EXPECT_FALSE(game::NullAdProvider::Instance()->ready);
    ProgressStore::set(SavedEntry::AdsDisabled, 0);
    allRequests(*c);
    // Four requests, two SDK calls: no time passes after LoadAd(), so ShowAd() falls through to
    // the null provider, which calls no SDK, and the rewarded load sends nothing.
    EXPECT_EQ(s.calls(), "load_interstitial show_rewarded");
}

// LoadAd() goes down the whole queue, so the null provider is loaded along with the interstitial.
// The agent is not updated, so the interstitial stays unready; the first show uses up the null
// provider's flag and the second finds nobody ready.
TEST_F(AdsControllerTest, WithNoInterstitialTheLoadedNullProviderTakesOneShow) {
    AdsController* c = controller("AdsManager");
    s.frames(1);
    s.calls();
    c->LoadAd();
    EXPECT_EQ(s.calls(), "load_interstitial");
    EXPECT_TRUE(game::NullAdProvider::Instance()->ready);
    c->ShowAd();
    EXPECT_FALSE(game::NullAdProvider::Instance()->ready);
    c->ShowAd();
    EXPECT_EQ(s.calls(), "-");
}

TEST_F(AdsControllerTest, AReadyInterstitialIsShownAndTheNullProviderIsNotAsked) {
    AdsController* c = controller("AdsManager");
    s.frames(1);
    c->LoadAd();
    s.agent().update(kLoadTime);
    c->LoadAd();  // already ready: no second load
    s.calls();
    c->ShowAd();
    EXPECT_EQ(s.calls(), "show_interstitial");
    // A show would have cleared this flag, so the walk stopped at the interstitial.
    EXPECT_TRUE(game::NullAdProvider::Instance()->ready);
}

TEST_F(AdsControllerTest, ARewardedShowWithNoVideoShowsNothingAndLogsTheAnswer) {
    AdsController* c = controller("AdsManager");
    s.frames(1);
    s.calls();
    engine::clearLogLines();
    c->ShowAd_Reward();
    EXPECT_EQ(s.calls(), "-");
    // A single line: the rewarded queue holds one provider, so it is asked once and nothing stands
    // in for it.
    EXPECT_EQ(engine::takeLogLines(), "ads: false");
}
