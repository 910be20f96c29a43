// The one process-wide ad-mediation agent. It behaves like a real ad network (loads take time,
// fills can fail, rewarded videos report through events) but offline and deterministic: time only
// moves in update(), so a scripted session shows the same ads on the same frames every run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mediation/CallLog.h"
#include "mediation/Countdown.h"
#include "mediation/MediationTypes.h"
#include "mediation/RewardedEventBus.h"

namespace engine::mediation {

class Agent {
  public:
    static Agent& get();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    void init(std::string_view appKey);
    void loadInterstitial();
    void showInterstitial();
    bool isInterstitialReady() const;
    void showRewardedVideo();
    bool isRewardedVideoAvailable() const;
    void loadBanner(BannerSize size, BannerPosition position);
    void destroyBanner();
    // Registering the same (owner, handlerName) for the same event again leaves one registration.
    void addHandler(RewardedEvent event, const void* owner, std::string_view handlerName,
                    std::function<void(const EventArgs&)> handler);
    // A component going away takes its handlers with it, so none outlives what it captured.
    void removeHandlers(const void* owner);
    // Once per frame with the unscaled frame time: ads keep their pace while the game is paused.
    // The only place where loads finish, ad timers run and handlers are called.
    void update(float unscaledDt);

    // Test and console controls.
    void setFill(Format format, bool on);
    // End the rewarded video on screen: to its reward / closed early / failed to show.
    void watch();
    void skip();
    void fail();
    std::string takeCalls();
    // Makes destroyBanner throw std::runtime_error, as some devices' SDK builds do.
    void setDestroyBannerFails(bool fails);
    // Back to the launch state, the default pacing included.
    void reset();

    // The publisher's pacing of interstitials, as mediation services let it be set: none before the
    // game reports its pacing milestone, then at most one per `minSeconds` of real time (update()
    // time) from the last one shown. A paced interstitial is simply not ready: isInterstitialReady()
    // says no and a show is ignored, as for one that has not loaded, so the game's requests stay
    // where they are and it moves on. Rewarded videos are never paced: the player asks for them.
    struct Pacing {
        bool untilMilestone = true;
        float minSeconds = 90.f;
        bool on() const { return untilMilestone || minSeconds > 0; }
        static Pacing off() { return {false, 0.f}; }
    };
    void setPacing(const Pacing& pacing);
    const Pacing& pacing() const { return s_.pacing; }
    // The game's point from which interstitials may show (the publisher chooses it); repeating it
    // changes nothing.
    void reachPacingMilestone();
    // Whether an interstitial would be held back now.
    bool interstitialPaced() const;

    // What covers the screen, for the desktop renderer and for input routing.
    struct Overlay {
        enum Kind { None, Interstitial, Rewarded } kind = None;
        float elapsed = 0;
        float closeAfter = 0;
        float rewardAfter = 0;
        bool closeEnabled = false;
        bool bannerVisible = false;
        BannerSize bannerSize{};
        BannerPosition bannerPosition{};
    };
    const Overlay& overlay() const { return s_.overlay; }
    // A full-screen ad is up: the game gets no pointer input.
    bool covering() const { return s_.overlay.kind != Overlay::None; }
    // The player's close button: an interstitial once its close is enabled; a rewarded video
    // closes early (no reward).
    void closeOverlay();
    // Desktop: rewarded videos count down and grant by themselves. Headless: they wait for
    // watch/skip/fail, and interstitials close on the next update.
    void setAutoPlay(bool on) { s_.autoPlay = on; }

  private:
    enum class InterstitialState { Idle, Loading, Ready };

    Agent();
    void advanceLoads(float dt);
    void advanceOverlay(float dt);
    void clearFullScreen();
    void closeInterstitial();
    // Every way a rewarded video leaves the screen: the SDK fetches the next one.
    void endRewarded();
    void setRewardedAvailable(bool available);
    void postShowFailed(const char* error);

    // Everything reset() puts back to the launch state.
    struct Session {
        Overlay overlay;
        bool initialised = false;
        bool autoPlay = false;
        bool destroyBannerFails = false;
        bool fill[3] = {true, true, true};
        InterstitialState interstitial = InterstitialState::Idle;
        Countdown interstitialLoad;
        bool rewardedAvailable = false;
        Countdown rewardedFetch;
        Countdown bannerLoad;
        BannerSize pendingBannerSize = BannerSize::Banner;
        BannerPosition pendingBannerPosition = BannerPosition::Bottom;
        Pacing pacing;
        bool milestoneReached = false;
        bool interstitialShown = false;  // since launch
        // Seconds since the last one was shown, summed in double: a frame's float time added for
        // minutes on end would drift by frames.
        double sinceInterstitial = 0;
    };

    CallLog calls_;
    RewardedEventBus events_;
    Session s_;
};

}  // namespace engine::mediation
