// The providers over the mediation stand-in: one instance per class, the null provider's flag, the
// rewarded provider's show rules, its log line and its reward delivery.
#include <gtest/gtest.h>

#include "AdsStage.h"
#include "ads/AdConfig.h"
#include "ads/AdProviderFactory.h"
#include "ads/InterstitialAdProvider.h"
#include "ads/NullAdProvider.h"
#include "ads/RewardedAdProvider.h"
#include "menu/RewardedVideoCalling.h"

using namespace adstest;
using game::AdNetwork;

namespace {

constexpr AdNetwork kEveryNetwork[] = {AdNetwork::None,     AdNetwork::Network1, AdNetwork::Network2,
                                       AdNetwork::Network3, AdNetwork::Network4, AdNetwork::Network5,
                                       AdNetwork::Mediation};

// Counts the reward messages that reach the menu's object.
class RewardProbe : public engine::Component {
  public:
    // Static, so it counts across probe objects and across cases; a case must zero it before it
    // starts.
    static int received;
    void HandleShowResult() { ++received; }
    static void reflect(engine::TypeBuilder<RewardProbe>& t) {
        t.op("HandleShowResult", &RewardProbe::HandleShowResult);
    }
};
int RewardProbe::received = 0;

}  // namespace

// Addresses are compared, so the factory must hand out the shared instances and not equal copies.
// The rewarded side expects the same provider for None as for the rest.
TEST(AdProviderFactory, NoneGetsTheNullProviderEveryOtherNetworkTheInterstitialOne) {
    AdsStage s;
    for (AdNetwork n : kEveryNetwork) {
        game::AdProvider* expected = n == AdNetwork::None
                                         ? static_cast<game::AdProvider*>(game::NullAdProvider::Instance())
                                         : game::InterstitialAdProvider::Instance();
        EXPECT_EQ(&game::AdProviderFactory::ForInterstitial(n), expected) << static_cast<int>(n);
        EXPECT_EQ(&game::AdProviderFactory::ForRewarded(n), game::RewardedAdProvider::Instance())
            << static_cast<int>(n);
    }
}

// The instance lives for the process and may already exist, so it is set aside and the pointer
// nulled to force a creation. The second Instance() call comes before the log is read, so another
// init would show up there.
TEST(InterstitialAdProvider, CreationInitialisesWithTheAppKeyOnce) {
    AdsStage s;
    game::InterstitialAdProvider* kept = game::InterstitialAdProvider::instance;
    game::InterstitialAdProvider::instance = nullptr;
    game::InterstitialAdProvider* made = game::InterstitialAdProvider::Instance();
    EXPECT_EQ(game::InterstitialAdProvider::Instance(), made);
    EXPECT_EQ(s.calls(), "init:" + game::AdConfig::MediationAppKey);
    // Deleted before the old pointer goes back, so later tests neither leak this one nor reach a
    // dangling instance.
    delete made;
    game::InterstitialAdProvider::instance = kept;
}

struct NullCase {
    const char* steps;  // L = Load, S = Show
    bool ready;
};

TEST(NullAdProvider, ReadyAfterALoadUntilAShow) {
    // A load sets one flag and does not count: "LLS" loads twice, yet a single show leaves it not
    // ready. A show with nothing loaded leaves no debt, so "SL" ends ready.
    const NullCase cases[] = {{"", false},  {"L", true},   {"LLS", false},
                              {"S", false}, {"LSL", true}, {"SL", true}};
    for (const NullCase& c : cases) {
        game::NullAdProvider p;
        for (const char* k = c.steps; *k; ++k) *k == 'L' ? p.Load() : p.Show();
        EXPECT_EQ(p.IsReady(), c.ready) << '"' << c.steps << '"';
    }
}

TEST(RewardedAdProvider, ShowsOnlyOnceAfterAnIsReadyThatAnsweredTrue) {
    AdsStage s;
    game::RewardedAdProvider p;
    s.agent().init("key");
    s.agent().update(kLoadTime);
    // Without this, the silent first Show() below could just mean that no video had loaded.
    ASSERT_TRUE(s.agent().isRewardedVideoAvailable());
    s.calls();

    p.Show();
    EXPECT_EQ(s.calls(), "-");
    EXPECT_TRUE(p.IsReady());
    p.Show();
    p.Show();
    EXPECT_EQ(s.calls(), "show_rewarded");
}

TEST(RewardedAdProvider, AnAvailabilityEventAloneDoesNotArmTheShow) {
    AdsStage s;
    game::RewardedAdProvider p;
    p.Init();
    s.agent().init("key");
    s.agent().update(kLoadTime);  // delivers "available: true"
    // Proves the event got through, so the silent Show() below is not down to a missed delivery.
    EXPECT_NE(engine::takeLogLines().find("availability changed: true"), std::string::npos);
    s.calls();
    p.Show();
    EXPECT_EQ(s.calls(), "-");
}

TEST(RewardedAdProvider, EveryIsReadyLogsItsAnswer) {
    AdsStage s;
    game::RewardedAdProvider p;
    EXPECT_FALSE(p.IsReady());
    EXPECT_EQ(engine::takeLogLines(), "ads: false");
    s.agent().init("key");
    s.agent().update(kLoadTime);
    // Drops whatever the init and the load logged, leaving exactly the two answers to compare.
    engine::clearLogLines();
    p.IsReady();
    p.IsReady();
    EXPECT_EQ(engine::takeLogLines(), "ads: true | ads: true");
}

// A reward doubled by the second Init() would count 2 in the "menu" case. In "no menu" the probe
// is still on the object, but without RewardedVideoCalling beside it the reward does not reach it.
TEST(RewardedAdProvider, TwoInitsThenOneRewardDeliverItOnce) {
    struct Case {
        const char* name;
        bool rewardComponent;  // whether the menu's reward component is there to receive it
        int delivered;
    };
    static const bool registered = (engine::Registry::get().add<RewardProbe>("AdsTestRewardProbe"), true);
    (void)registered;
    for (const Case c : {Case{"menu", true, 1}, Case{"no menu", false, 0}}) {
        AdsStage s;
        RewardProbe::received = 0;
        if (c.rewardComponent)
            s.live<game::RewardedVideoCalling, RewardProbe>("Menu");
        else
            s.live<RewardProbe>("Menu");
        game::RewardedAdProvider& p = *game::RewardedAdProvider::Instance();
        p.Init();
        p.Init();
        s.agent().init("key");
        s.agent().update(kLoadTime);
        // Not just a check: the true answer is what lets the Show() below go through.
        ASSERT_TRUE(p.IsReady());
        p.Show();
        s.agent().watch();
        s.agent().update(0.f);
        EXPECT_EQ(RewardProbe::received, c.delivered) << c.name;
    }
}
