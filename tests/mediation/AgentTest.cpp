/*
 * Drives the shared ads agent through calls and simulated time, and checks what it records, what
 * it puts on screen and which rewarded video events it sends. Calls are noted at once as words
 * that takeCalls() returns and clears. Events wait for the next update(), where the fixture's
 * handlers turn them into words that take() returns and clears. Time is fed in through update(),
 * so delays, countdowns and the interstitial interval are checked as sums of steps. The agent
 * outlives each test, so it is reset before and after.
 */
#include "mediation/Agent.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"

namespace {

using engine::mediation::Agent;
using engine::mediation::BannerPosition;
using engine::mediation::BannerSize;
using engine::mediation::EventArgs;
using engine::mediation::Format;
using engine::mediation::RewardedEvent;

const char* eventName(RewardedEvent e) {
    switch (e) {
        case RewardedEvent::Opened:
            return "Opened";
        case RewardedEvent::Closed:
            return "Closed";
        case RewardedEvent::AvailabilityChanged:
            return "Available";
        case RewardedEvent::Started:
            return "Started";
        case RewardedEvent::Ended:
            return "Ended";
        case RewardedEvent::Rewarded:
            return "Rewarded";
        case RewardedEvent::ShowFailed:
            return "ShowFailed";
    }
    return "?";
}

// The fixture listens to exactly these, so an event left out of the list would go unheard and no
// test would notice it.
constexpr RewardedEvent kAllEvents[] = {
    RewardedEvent::Opened,    RewardedEvent::Closed, RewardedEvent::AvailabilityChanged,
    RewardedEvent::Started,   RewardedEvent::Ended,  RewardedEvent::Rewarded,
    RewardedEvent::ShowFailed};

class AgentTest : public ::testing::Test {
  protected:
    // Also called by hand between the rows of a test, so it must work on an agent that was already
    // used. The reset comes first because it drops handlers and restores the default pacing.
    void SetUp() override {
        engine::setLogStderrEnabled(false);
        agent.reset();
        agent.setPacing(Agent::Pacing::off());  // pacing has tests of its own
        heard.clear();
        for (RewardedEvent e : kAllEvents) {
            // Builds one word per event with its details after colons, such as "Available:true",
            // "Rewarded:DefaultRewardedVideo" or "ShowFailed:no ad available".
            agent.addHandler(e, this, "recorder", [this, e](const EventArgs& args) {
                std::string word = eventName(e);
                if (e == RewardedEvent::AvailabilityChanged) word += args.available ? ":true" : ":false";
                if (!args.placement.empty()) word += ":" + args.placement;
                if (!args.error.empty()) word += ":" + args.error;
                heard.push_back(word);
            });
        }
    }
    void TearDown() override {
        // The handlers capture this fixture, so they must be gone from the shared agent before the
        // fixture is destroyed.
        agent.reset();
        engine::setLogStderrEnabled(true);
    }

    // Everything heard since the last call, space separated.
    std::string take() {
        std::string out;
        for (const std::string& w : heard) out += (out.empty() ? "" : " ") + w;
        heard.clear();
        return out;
    }
    void run(float seconds, float dt = 0.1f) {
        // The small margin absorbs rounding in the summed steps: run(0.5f) makes five updates of
        // 0.1, where a sum just under 0.5 would otherwise add a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += dt) agent.update(dt);
    }
    // Initialised, with the first rewarded video fetched and its event consumed.
    void initWithRewarded() {
        agent.init("key");
        run(0.5f);
        // A fatal check inside a helper leaves only the helper; the calling test carries on, with
        // the failure recorded.
        ASSERT_EQ(take(), "Available:true");
        // Discards the init word so that a test sees only its own calls.
        agent.takeCalls();
    }

    Agent& agent = Agent::get();
    std::vector<std::string> heard;
};

// Pins the exact words and their order, including repeated and fruitless calls. In the banner word
// the last number is the position, 1 for the top. Reading the record empties it, and an empty one
// reads "-".
TEST_F(AgentTest, RecordsEveryCallWithItsWordOldestFirst) {
    EXPECT_EQ(agent.takeCalls(), "-");
    agent.init("K1");
    agent.init("K1");
    agent.showInterstitial();  // nothing ready: still recorded
    agent.loadInterstitial();
    agent.showRewardedVideo();
    agent.loadBanner(BannerSize::Banner, BannerPosition::Top);
    agent.destroyBanner();
    agent.watch();  // controls are not SDK calls
    agent.setFill(Format::Banner, false);
    EXPECT_EQ(agent.takeCalls(),
              "init:K1 init:K1 show_interstitial load_interstitial show_rewarded banner_load:BANNER:1 "
              "banner_destroy");
    EXPECT_EQ(agent.takeCalls(), "-");
}

TEST_F(AgentTest, BannerLoadWordsNameSizeAndPosition) {
    struct Case {
        BannerSize size;
        BannerPosition position;
        const char* word;
    };
    const Case cases[] = {
        {BannerSize::Banner, BannerPosition::Bottom, "banner_load:BANNER:2"},
        {BannerSize::Large, BannerPosition::Top, "banner_load:LARGE:1"},
        {BannerSize::Rectangle, BannerPosition::Bottom, "banner_load:RECTANGLE:2"},
        {BannerSize::Smart, BannerPosition::Top, "banner_load:SMART:1"},
    };
    for (const Case& c : cases) {
        agent.loadBanner(c.size, c.position);
        EXPECT_EQ(agent.takeCalls(), c.word);
    }
}

// A registration is identified by event, owner and name together. The same three replace the older
// handler, so "old" is never heard, while the two that differ in one part each add 1 to the count.
TEST_F(AgentTest, RepeatedRegistrationDeliversOnceWithTheLatestHandler) {
    initWithRewarded();
    std::string got;
    int other = 0;
    agent.addHandler(RewardedEvent::Closed, &got, "onClosed", [&](const EventArgs&) { got += "old "; });
    agent.addHandler(RewardedEvent::Closed, &got, "onClosed", [&](const EventArgs&) { got += "new "; });
    // Another name or another owner is another registration.
    agent.addHandler(RewardedEvent::Closed, &got, "onClosedToo", [&](const EventArgs&) { ++other; });
    agent.addHandler(RewardedEvent::Closed, &other, "onClosed", [&](const EventArgs&) { ++other; });
    agent.showRewardedVideo();
    agent.skip();
    // Zero seconds: the queued events are delivered without moving the clock. Many tests here rely
    // on this.
    agent.update(0);
    EXPECT_EQ(got, "new ");
    EXPECT_EQ(other, 2);
}

// The fixture registered its handlers with itself as owner, so removing by owner silences them
// although the show still posts its events.
TEST_F(AgentTest, RemovedOwnerHearsNothing) {
    initWithRewarded();
    agent.removeHandlers(this);
    agent.showRewardedVideo();
    agent.update(0);
    EXPECT_EQ(take(), "");
}

// The second and third init come 0.3 s into the fetch, and the video is still there at 0.5 s, so
// they did not restart it. The two further seconds would bring out a second fetch as a second
// event.
TEST_F(AgentTest, RepeatedInitStartsOneSession) {
    agent.init("key");
    run(0.3f);
    agent.init("key");
    agent.init("other");
    run(0.2f);
    EXPECT_TRUE(agent.isRewardedVideoAvailable());
    run(2.0f);
    EXPECT_EQ(take(), "Available:true");
}

// Only banners load before initialisation: a game with its other ads switched off never
// initialises, and its banners still show.
TEST_F(AgentTest, OnlyBannersLoadBeforeInit) {
    agent.loadInterstitial();
    agent.loadBanner(BannerSize::Banner, BannerPosition::Bottom);
    // Longer than the load delays of the other formats, so what is missing afterwards is missing
    // because of the absent init and not for lack of time.
    run(2.0f);
    EXPECT_FALSE(agent.isInterstitialReady());
    EXPECT_FALSE(agent.isRewardedVideoAvailable());
    EXPECT_TRUE(agent.overlay().bannerVisible);
    EXPECT_EQ(take(), "");
}

// The steps add up to 0.45 s and then 0.5 s. Had the second load restarted the delay, only 0.25 s
// would have passed at the end.
TEST_F(AgentTest, InterstitialIsReadyHalfASecondAfterLoad) {
    agent.init("key");
    agent.loadInterstitial();
    agent.update(0.25f);
    agent.loadInterstitial();  // while loading: no restart
    agent.update(0.2f);
    EXPECT_FALSE(agent.isInterstitialReady());
    agent.update(0.05f);
    EXPECT_TRUE(agent.isInterstitialReady());
    agent.loadInterstitial();  // while ready: stays ready
    EXPECT_TRUE(agent.isInterstitialReady());
}

// Thirty frames of 1/60 s are exactly half a second on paper, but their float sum may fall a hair
// short. The delay must still end on the thirtieth frame and not on the next.
TEST_F(AgentTest, LoadDelaysHoldAtTheHeadlessFrameTime) {
    agent.init("key");
    agent.loadInterstitial();
    for (int i = 0; i < 30; ++i) agent.update(1.0f / 60.0f);
    EXPECT_TRUE(agent.isInterstitialReady());
    EXPECT_TRUE(agent.isRewardedVideoAvailable());
}

TEST_F(AgentTest, NoFillNeverReadiesAndALaterLoadCanFill) {
    agent.setFill(Format::Interstitial, false);
    agent.setFill(Format::Rewarded, false);
    agent.init("key");
    agent.loadInterstitial();
    run(10.0f);
    EXPECT_FALSE(agent.isInterstitialReady());
    EXPECT_FALSE(agent.isRewardedVideoAvailable());
    // A fetch that finds nothing stays silent; there is no "Available:false" to wait for.
    EXPECT_EQ(take(), "");

    agent.setFill(Format::Interstitial, true);
    agent.setFill(Format::Rewarded, true);
    // The interstitial has to be asked for again once ads can be filled, whereas no call is made
    // for the rewarded video.
    agent.loadInterstitial();
    run(0.5f);
    EXPECT_TRUE(agent.isInterstitialReady());
    // The SDK keeps fetching rewarded videos by itself.
    EXPECT_TRUE(agent.isRewardedVideoAvailable());
    EXPECT_EQ(take(), "Available:true");
}

// Each row ends the same video in another way. Only watching to the end, by the control or by the
// countdown, sends Rewarded, and it comes between Ended and Closed. A failed show sends neither
// Ended nor Closed.
TEST_F(AgentTest, RewardedVideoEndingsSendTheirEventsThenRefetch) {
    struct Case {
        const char* name;
        bool autoPlay;
        std::function<void(Agent&)> end;
        const char* events;
    };
    const Case cases[] = {
        {"watch", false, [](Agent& a) { a.watch(); }, "Ended Rewarded:DefaultRewardedVideo Closed"},
        {"skip", false, [](Agent& a) { a.skip(); }, "Closed"},
        {"fail", false, [](Agent& a) { a.fail(); }, "ShowFailed:show failed"},
        {"close button", false, [](Agent& a) { a.closeOverlay(); }, "Closed"},
        {"countdown", true, [](Agent& a) { a.update(5.0f); }, "Ended Rewarded:DefaultRewardedVideo Closed"},
        {"close before countdown", true,
         [](Agent& a) {
             // A tenth of a second short of the countdown in the row above, so the button closes
             // the video first and no reward is sent.
             a.update(4.9f);
             a.closeOverlay();
         },
         "Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agent.reset();
        // The reset has just dropped the recording handlers, and the test framework runs this only
        // once per test, so each row has to register them again itself.
        SetUp();
        initWithRewarded();
        agent.setAutoPlay(c.autoPlay);
        agent.showRewardedVideo();
        EXPECT_TRUE(agent.covering());
        EXPECT_EQ(agent.overlay().kind, Agent::Overlay::Rewarded);
        // Showing spends the video at once, before the event that reports it has been delivered.
        EXPECT_FALSE(agent.isRewardedVideoAvailable());
        agent.update(0);
        EXPECT_EQ(take(), "Opened Started Available:false");
        c.end(agent);
        agent.update(0);
        EXPECT_EQ(take(), c.events);
        EXPECT_FALSE(agent.covering());
        run(0.5f);
        EXPECT_EQ(take(), "Available:true");
        // Only the show is listed, so the fetch that followed was the agent's own and not a
        // recorded call.
        EXPECT_EQ(agent.takeCalls(), "show_rewarded");
    }
}

// Two failures are expected, one from before init and one from after it with no fill. The
// interstitial that could not show adds no event, and neither do the controls.
TEST_F(AgentTest, ShowWithNothingAvailableFailsWithoutCovering) {
    agent.showRewardedVideo();  // before init
    agent.setFill(Format::Rewarded, false);
    agent.init("key");
    run(1.0f);
    agent.showRewardedVideo();
    agent.showInterstitial();
    // Controls with no video on screen do nothing.
    agent.watch();
    agent.skip();
    agent.fail();
    agent.closeOverlay();
    agent.update(0);
    EXPECT_EQ(take(), "ShowFailed:no ad available ShowFailed:no ad available");
    EXPECT_FALSE(agent.covering());
}

// Without auto play there is nobody to press a close button, so the next update clears the screen,
// even one of zero seconds. The ad is used up, and the second show has nothing to put on screen.
TEST_F(AgentTest, HeadlessInterstitialClosesOnTheNextUpdateAndIsSpent) {
    agent.init("key");
    agent.loadInterstitial();
    run(0.5f);
    agent.showInterstitial();
    EXPECT_TRUE(agent.covering());
    EXPECT_EQ(agent.overlay().kind, Agent::Overlay::Interstitial);
    agent.update(0);
    EXPECT_FALSE(agent.covering());
    EXPECT_FALSE(agent.isInterstitialReady());
    agent.showInterstitial();
    EXPECT_FALSE(agent.covering());
}

// With auto play on, the close button starts to work after 3 s: the press at 2.9 s is ignored and
// the one after 3 s counts. The ten seconds in between show that the ad does not leave by itself.
TEST_F(AgentTest, DesktopInterstitialWaitsForItsCloseButton) {
    agent.setAutoPlay(true);
    agent.init("key");
    agent.loadInterstitial();
    run(0.5f);
    agent.showInterstitial();
    run(2.9f);
    EXPECT_FALSE(agent.overlay().closeEnabled);
    agent.closeOverlay();
    EXPECT_TRUE(agent.covering());
    run(0.1f);
    EXPECT_TRUE(agent.overlay().closeEnabled);
    run(10.0f);
    EXPECT_TRUE(agent.covering());
    agent.closeOverlay();
    EXPECT_FALSE(agent.covering());
    EXPECT_FALSE(agent.isInterstitialReady());
}

// Covers the 0.2 s delay in two steps, 0.15 and 0.05, then the three ways to end with no banner:
// destroyed while showing, destroyed while loading, and never filled.
TEST_F(AgentTest, BannerAppearsAfterItsDelayAndGoesOnDestroy) {
    agent.init("key");
    agent.loadBanner(BannerSize::Rectangle, BannerPosition::Top);
    agent.update(0.15f);
    EXPECT_FALSE(agent.overlay().bannerVisible);
    agent.update(0.05f);
    EXPECT_TRUE(agent.overlay().bannerVisible);
    EXPECT_EQ(agent.overlay().bannerSize, BannerSize::Rectangle);
    EXPECT_EQ(agent.overlay().bannerPosition, BannerPosition::Top);
    EXPECT_FALSE(agent.covering());  // a banner leaves the game its input
    agent.destroyBanner();
    EXPECT_FALSE(agent.overlay().bannerVisible);

    // A destroy before the banner arrives cancels it.
    agent.loadBanner(BannerSize::Banner, BannerPosition::Bottom);
    agent.destroyBanner();
    run(1.0f);
    EXPECT_FALSE(agent.overlay().bannerVisible);

    agent.setFill(Format::Banner, false);
    agent.loadBanner(BannerSize::Banner, BannerPosition::Bottom);
    run(1.0f);
    EXPECT_FALSE(agent.overlay().bannerVisible);
}

// The call is noted before the failure is thrown, so the record still shows that the game asked
// for it.
TEST_F(AgentTest, FailingBannerDestroyThrowsAndIsRecorded) {
    agent.init("key");
    agent.takeCalls();
    agent.setDestroyBannerFails(true);
    EXPECT_THROW(agent.destroyBanner(), std::runtime_error);
    EXPECT_EQ(agent.takeCalls(), "banner_destroy");
    agent.setDestroyBannerFails(false);
    EXPECT_NO_THROW(agent.destroyBanner());
}

TEST_F(AgentTest, EventsWaitForUpdateEvenWhenPostedFromAHandler) {
    initWithRewarded();
    agent.showRewardedVideo();
    agent.watch();
    // The first video is spent and no time has passed to fetch another, so this show fails. Its
    // event has to queue behind those of the first.
    agent.showRewardedVideo();
    EXPECT_EQ(take(), "");
    // A handler that shows again hears the failure only on the following update.
    int owner = 0;
    agent.addHandler(RewardedEvent::Closed, &owner, "again",
                     [&](const EventArgs&) { agent.showRewardedVideo(); });
    agent.update(0);
    // One ShowFailed here belongs to the second show above. The one caused by the handler during
    // Closed must not appear yet, or a handler that keeps showing could hold update() in a loop.
    EXPECT_EQ(take(),
              "Opened Started Available:false Ended Rewarded:DefaultRewardedVideo Closed "
              "ShowFailed:no ad available");
    agent.update(0);
    EXPECT_EQ(take(), "ShowFailed:no ad available");
}

// Changes each setting away from its launch value first, so that a setting the reset forgets shows
// up as a failed check below.
TEST_F(AgentTest, ResetReturnsToLaunchState) {
    agent.setFill(Format::Rewarded, false);
    agent.setAutoPlay(true);
    agent.setDestroyBannerFails(true);
    agent.init("key");
    agent.setPacing(Agent::Pacing{false, 5.f});
    agent.reachPacingMilestone();
    agent.reset();
    EXPECT_EQ(agent.takeCalls(), "-");
    // The default pacing, milestone not reached.
    EXPECT_TRUE(agent.pacing().untilMilestone);
    EXPECT_EQ(agent.pacing().minSeconds, 90.f);
    // True means held back: the milestone reached before the reset no longer counts.
    EXPECT_TRUE(agent.interstitialPaced());
    EXPECT_NO_THROW(agent.destroyBanner());
    agent.init("key");
    run(0.5f);
    EXPECT_TRUE(agent.isRewardedVideoAvailable());
    EXPECT_EQ(take(), "");  // handlers were dropped too
}

}  // namespace

// The pacing of interstitials, played against a clock of whole frames: a loaded interstitial is
// ready only once the rule lets it through, and a show it holds back leaves nothing on screen and
// the ad still loaded. Rows: the rule, whether the milestone is reached, and the seconds after one
// shown at which the next is asked for; the answer expected from isInterstitialReady().
TEST_F(AgentTest, PacingHoldsInterstitialsBackAsNotReady) {
    struct Case {
        const char* name;
        Agent::Pacing pacing;
        bool milestone;
        int frames;  // of 1/60 s, from the last interstitial shown to the ask
        bool ready;
    };
    const Case cases[] = {
        {"default, before the milestone", Agent::Pacing{}, false, 60, false},
        {"default, long before the milestone", Agent::Pacing{}, false, 36000, false},
        {"default, 1 s after the last", Agent::Pacing{}, true, 60, false},
        {"default, a frame short of 90 s", Agent::Pacing{}, true, 5399, false},
        {"default, 90 s after the last", Agent::Pacing{}, true, 5400, true},
        {"30 s interval, at 30 s", Agent::Pacing{true, 30.f}, true, 1800, true},
        {"30 s interval, at 29 s", Agent::Pacing{true, 30.f}, true, 1740, false},
        {"no milestone needed, 90 s interval", Agent::Pacing{false, 90.f}, false, 5400, true},
        {"off", Agent::Pacing::off(), false, 60, true},
    };
    constexpr float kFrame = 1.f / 60.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agent.reset();
        // Lets the first interstitial through in each row, including those whose own rule would
        // never allow one.
        agent.setPacing(Agent::Pacing::off());
        agent.init("key");
        // One shown before the rule applies, so that the interval has a start.
        agent.loadInterstitial();
        run(0.5f);
        agent.showInterstitial();
        ASSERT_TRUE(agent.covering());
        agent.update(kFrame);  // headless: closes on the next update
        ASSERT_FALSE(agent.covering());
        agent.setPacing(c.pacing);
        if (c.milestone) agent.reachPacingMilestone();
        agent.loadInterstitial();
        // Starts at 1 because the update that closed the first ad already counted as a frame. A
        // row of 5400 thus makes 5399 updates here, 90 s in total, and the row of 5399 stops one
        // frame earlier.
        for (int k = 1; k < c.frames; ++k) agent.update(kFrame);
        EXPECT_EQ(agent.isInterstitialReady(), c.ready);
        // The two answers are opposites only because an ad is loaded in every row: the shortest
        // runs 59 frames after the load, well over the half second needed.
        EXPECT_EQ(agent.interstitialPaced(), !c.ready);
        agent.showInterstitial();
        EXPECT_EQ(agent.covering(), c.ready);
        if (!c.ready) {
            // Held back, still loaded: let through the moment the rule allows.
            agent.reachPacingMilestone();
            // Nothing is loaded again, so a ready answer here proves that the refused show did not
            // use up the ad.
            agent.setPacing(Agent::Pacing::off());
            EXPECT_TRUE(agent.isInterstitialReady());
        }
    }
}

// The milestone opens the first interstitial at once, and the time a paced game spends paused or
// behind an ad counts: the interval is real time from the last one shown. Rewarded videos never wait.
TEST_F(AgentTest, PacingCountsRealTimeFromTheLastShownAndNeverHoldsRewardedVideos) {
    // Puts back the default rule, which the fixture's setup had switched off.
    agent.setPacing(Agent::Pacing{});
    initWithRewarded();
    agent.loadInterstitial();
    run(0.5f);
    EXPECT_FALSE(agent.isInterstitialReady());
    agent.showRewardedVideo();
    EXPECT_EQ(agent.overlay().kind, Agent::Overlay::Rewarded) << "a rewarded video is never paced";
    agent.watch();
    agent.update(1.f / 60.f);
    agent.reachPacingMilestone();
    // No interstitial has been shown yet, so there is no interval to wait for and the milestone
    // alone is enough.
    EXPECT_TRUE(agent.isInterstitialReady());
    agent.setAutoPlay(true);  // on screen until closed, as on the desktop
    agent.showInterstitial();
    ASSERT_EQ(agent.overlay().kind, Agent::Overlay::Interstitial);
    run(60.f);  // a minute behind the ad
    agent.closeOverlay();
    EXPECT_FALSE(agent.covering());
    agent.loadInterstitial();
    // The 60 s behind the ad count, so this reaches 89 s of the 90 and the last second completes
    // it. Counted from the closing instead, the wait would have 60 s more to go.
    run(29.f);
    EXPECT_FALSE(agent.isInterstitialReady());
    run(1.f);
    EXPECT_TRUE(agent.isInterstitialReady());
    EXPECT_TRUE(agent.isRewardedVideoAvailable());
}
