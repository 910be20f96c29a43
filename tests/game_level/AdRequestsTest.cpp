// The ad relay finds its targets by name at every call and sends them named messages.
#include <gtest/gtest.h>

#include <string>

#include "Names.h"
#include "ads/AdRequests.h"
#include "core/Log.h"
#include "core/World.h"
#include "menu/Notice.h"
#include "menu/RewardedVideoCalling.h"
#include "platform/Platform.h"
#include "reflect/Registry.h"
#include "ui/Text.h"

namespace {

using namespace engine;

// Every probe appends here, whichever object it sits on, so one string shows both which messages
// arrived and in what order. Each word carries a trailing space, which is why the expected strings
// end in one.
std::string gTrace;

// Stands in for the ads controller, the banner controller and a second reward receiver.
class RelayProbe : public Component {
  public:
    void ShowAd() { gTrace += "ShowAd "; }
    void LoadAd() { gTrace += "LoadAd "; }
    void LoadAd_Rewards() { gTrace += "LoadAd_Rewards "; }
    void ShowAd_Reward() { gTrace += "ShowAd_Reward "; }
    void showBanner() { gTrace += "showBanner "; }
    void hideBanner() { gTrace += "hideBanner "; }
    void HandleShowResult() { gTrace += "HandleShowResult "; }
    // A message is matched against these strings, not against the C++ method names, so an entry
    // missing here would leave the probe deaf to that request.
    static void reflect(TypeBuilder<RelayProbe>& t) {
        t.op("ShowAd", &RelayProbe::ShowAd);
        t.op("LoadAd", &RelayProbe::LoadAd);
        t.op("LoadAd_Rewards", &RelayProbe::LoadAd_Rewards);
        t.op("ShowAd_Reward", &RelayProbe::ShowAd_Reward);
        t.op("showBanner", &RelayProbe::showBanner);
        t.op("hideBanner", &RelayProbe::hideBanner);
        t.op("HandleShowResult", &RelayProbe::HandleShowResult);
    }
};

// Gives each test an empty current world, an empty trace and an empty log. The relay's functions
// are static and take no world, so the probes have to stand in the current one to be found.
class Relay : public ::testing::Test {
  protected:
    void SetUp() override {
        // The registry is shared by the whole process while this runs before each test, so a type
        // is added only when it is not there yet.
        if (!Registry::get().find("RelayProbe")) Registry::get().add<RelayProbe>("RelayProbe");
        if (!Registry::get().find("RewardedVideoCalling"))
            Registry::get().add<game::RewardedVideoCalling>("RewardedVideoCalling");
        world.makeCurrent();
        gTrace.clear();
        clearLogLines();
        setLogStderrEnabled(false);
    }
    void TearDown() override { setLogStderrEnabled(true); }
    // Builds an object that answers to the given name and carries a probe. The probe is attached
    // before awaken(), so it is already in place when the object joins the world.
    GameObject* make(const char* name) {
        GameObject* o = world.createObject(name);
        Registry::get().create(*Registry::get().find("RelayProbe"), *o);
        world.awaken(o);
        return o;
    }
    World world;
};

TEST_F(Relay, EachRequestReachesItsTargetByName) {
    make(game::names::kAdsObject);
    make(game::names::kBannerObject);
    game::AdRequests::LoadAds();
    // The trailing space belongs to the probe's word. A single combined message, or the reverse
    // order, would fail here.
    EXPECT_EQ(gTrace, "LoadAd LoadAd_Rewards ") << "two separate messages, interstitials first";
    gTrace.clear();
    game::AdRequests::ShowInterstitial();
    game::AdRequests::ShowRewarded();
    game::AdRequests::LoadRewarded();
    game::AdRequests::ShowBanner();
    game::AdRequests::HideBanner();
    // The banner words come from the second object, yet they line up after the ad words because
    // both probes write to the same trace.
    EXPECT_EQ(gTrace, "ShowAd ShowAd_Reward LoadAd_Rewards showBanner hideBanner ");
}

TEST_F(Relay, AbsentOrInactiveTargetsDoNothing) {
    game::AdRequests::LoadAds();
    game::AdRequests::ShowBanner();
    game::AdRequests::DeliverReward();
    EXPECT_EQ(gTrace, "");
    GameObject* ads = make(game::names::kAdsObject);
    // Deactivated only after it has joined the world, so the object exists under the right name
    // and its state is the sole reason for the silence.
    ads->setActive(false);
    game::AdRequests::ShowInterstitial();
    EXPECT_EQ(gTrace, "");
    // An empty log reads as "-", so this says that none of the four requests wrote a line.
    EXPECT_EQ(takeLogLines(), "-") << "an absent target is not an error";
}

TEST_F(Relay, TargetWithoutTheMethodLogsTheMissingReceiver) {
    // Spawned without a probe: the object is found by name but nothing on it knows the message.
    // Unlike an absent target, this does get logged.
    world.spawnEmpty(game::names::kAdsObject);
    game::AdRequests::ShowInterstitial();
    EXPECT_NE(takeLogLines().find("ShowAd has no receiver"), std::string::npos);
}

// Two components on one object both take the message. Only the probe writes to the trace, and it
// was added second, so its word shows that delivery did not stop at the first handler.
TEST_F(Relay, RewardReachesEveryHandlerOnTheRewardObject) {
    GameObject* menu = world.createObject("Menu");
    Registry::get().create(*Registry::get().find("RewardedVideoCalling"), *menu);
    Registry::get().create(*Registry::get().find("RelayProbe"), *menu);
    world.awaken(menu);
    game::AdRequests::DeliverReward();
    EXPECT_EQ(gTrace, "HandleShowResult ");
}

TEST_F(Relay, StorePageIsThePrefixFollowedByTheIdentifier) {
    Platform& p = Platform::get();
    // Taken as a copy because the platform object is shared with other tests and the identifier is
    // put back at the end.
    std::string saved = p.applicationIdentifier();
    p.setApplicationIdentifier("com.brawler.game");
    game::AdRequests::OpenStorePage();
    EXPECT_EQ(p.lastOpenedUrl(), game::AdRequests::storePagePrefix + "com.brawler.game");
    // An identifier that would change the address is refused, not appended.
    p.setApplicationIdentifier("x&redirect=https://elsewhere");
    game::AdRequests::OpenStorePage();
    // Still the address from the first call, since the refused one opened nothing.
    EXPECT_EQ(p.lastOpenedUrl(), game::AdRequests::storePagePrefix + "com.brawler.game");
    EXPECT_NE(takeLogLines().find("bad application identifier"), std::string::npos);
    p.setApplicationIdentifier(saved);
}

// The desktop opens the store's web page; a phone's market address stays a setting.
TEST_F(Relay, TheDesktopStorePageIsAWebAddress) {
    // rfind() limited to position 0 can match only at the very start, which makes it a "starts
    // with" check.
    EXPECT_EQ(game::AdRequests::storePagePrefix.rfind("https://", 0), 0u);
    EXPECT_EQ(std::string(game::AdRequests::kMarketStorePagePrefix).rfind("market://", 0), 0u);
}

// A store page that cannot be opened is logged and shown on the scene's notice.
TEST_F(Relay, AStorePageThatCannotBeOpenedIsShown) {
    GameObject* o = world.createObject("Notice");
    auto* label = o->addComponent<ui::Text>();
    auto* notice = o->addComponent<game::Notice>();
    notice->label = Ref<ui::Text>(label);
    world.awaken(o);
    Platform& p = Platform::get();
    // The prefix is a static that the rows overwrite, so the old value is kept for the tests that
    // follow.
    const std::string savedPrefix = game::AdRequests::storePagePrefix;
    struct Case {
        const char* prefix;
        const char* id;
        bool opened;
    };
    const Case cases[] = {
        {game::AdRequests::kWebStorePagePrefix, "com.brawler.game", true},
        {game::AdRequests::kWebStorePagePrefix, "com.brawler.game/../x", false},  // a bad identifier
        {"file:///tmp/", "com.brawler.game", false},                              // an address refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + std::string(c.id));
        // A refused row leaves its sentence on the label and in the log, so both are emptied
        // before the next one.
        label->text.clear();
        clearLogLines();
        game::AdRequests::storePagePrefix = c.prefix;
        p.setApplicationIdentifier(c.id);
        EXPECT_EQ(game::AdRequests::OpenStorePage(), c.opened);
        EXPECT_EQ(label->text, c.opened ? "" : game::Notice::kStorePageFailed);
        const std::string log = takeLogLines();
        // Compares two truths, so one line covers both directions: a refusal must be logged, and a
        // page that opened must not be.
        EXPECT_EQ(log.find("notice: Could not open the store page") != std::string::npos, !c.opened) << log;
    }
    game::AdRequests::storePagePrefix = savedPrefix;
    p.setApplicationIdentifier("com.brawler.game");
}

}  // namespace
