/*
 * Simulates an ad network on a clock that moves only in update(). Requests change the session
 * state and start countdowns; update() then advances the loads, then the ad on screen, and finally
 * delivers the queued events to the rewarded-video handlers. An interstitial goes from Idle
 * through Loading to Ready and back to Idle when it closes, while rewarded videos are fetched
 * again without being asked. Interstitial loads and rewarded fetches need init() first; banners
 * don't. Requests from the game are logged as words before they are checked, so ignored ones can
 * be seen too.
 */
#include "mediation/Agent.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/Log.h"

namespace engine::mediation {

namespace {
// Network pace, close to what a real mediation network shows on a good connection.
constexpr float kAdLoadSeconds = 0.5f;
constexpr float kBannerLoadSeconds = 0.2f;
constexpr float kInterstitialCloseAfter = 3.0f;
constexpr float kRewardAfter = 5.0f;
constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";
constexpr const char* kModule = "mediation";
// As the countdowns' tolerance: 90 s at 60 frames a second is 5400 frames, not 5401.
constexpr double kPacingTolerance = 1e-4;

// Returns null for a value outside the enum, such as an integer cast to BannerSize; loadBanner
// relies on that to detect a bad size.
const char* sizeWord(BannerSize size) {
    switch (size) {
        case BannerSize::Banner:
            return "BANNER";
        case BannerSize::Large:
            return "LARGE";
        case BannerSize::Rectangle:
            return "RECTANGLE";
        case BannerSize::Smart:
            return "SMART";
    }
    return nullptr;
}

EventArgs availability(bool available) {
    EventArgs args;
    args.available = available;
    return args;
}
}  // namespace

Agent::Agent() = default;

Agent& Agent::get() {
    static Agent agent;
    return agent;
}

void Agent::init(std::string_view appKey) {
    // Recorded ahead of the guard, so a repeated init appears in the call log although it changes
    // nothing else and doesn't restart the fetch.
    calls_.record(std::string("init:").append(appKey));
    if (s_.initialised) return;
    s_.initialised = true;
    // Rewarded videos are fetched by the SDK itself, from init on.
    s_.rewardedFetch.start(kAdLoadSeconds);
    logf(LogLevel::Info, kModule, "initialised with app key '%.*s'", static_cast<int>(appKey.size()),
         appKey.data());
}

void Agent::loadInterstitial() {
    calls_.record("load_interstitial");
    if (!s_.initialised) {
        logWarning(kModule, "interstitial load before init ignored");
        return;
    }
    // A request while one is loading or ready leaves the countdown alone. Asking every frame
    // therefore can't postpone the ad.
    if (s_.interstitial != InterstitialState::Idle) return;
    s_.interstitial = InterstitialState::Loading;
    s_.interstitialLoad.start(kAdLoadSeconds);
}

void Agent::showInterstitial() {
    calls_.record("show_interstitial");
    if (s_.interstitial != InterstitialState::Ready) {
        logInfo(kModule, "interstitial show with none ready ignored");
        return;
    }
    if (interstitialPaced()) {
        // Kept loaded for when the pacing lets it through, as a real SDK keeps it.
        logInfo(kModule, "interstitial show held back by pacing (not ready)");
        return;
    }
    if (covering()) {
        logInfo(kModule, "interstitial show while an ad is on screen ignored");
        return;
    }
    // The state stays Ready while the ad is on screen and goes back to Idle in closeInterstitial,
    // so a load requested in the meantime is ignored.
    s_.overlay.kind = Overlay::Interstitial;
    s_.overlay.elapsed = 0;
    s_.overlay.closeAfter = kInterstitialCloseAfter;
    s_.overlay.rewardAfter = 0;
    s_.overlay.closeEnabled = false;
    // Starts the pacing interval at the moment of showing, not of closing; update() adds time only
    // once this flag is set.
    s_.interstitialShown = true;
    s_.sinceInterstitial = 0;
}

bool Agent::isInterstitialReady() const {
    return s_.interstitial == InterstitialState::Ready && !interstitialPaced();
}

void Agent::setPacing(const Pacing& pacing) {
    s_.pacing = pacing;
    // Written as a negated comparison because a comparison with NaN is false, so NaN lands in this
    // branch as well.
    if (!(s_.pacing.minSeconds > 0)) s_.pacing.minSeconds = 0;  // NaN and negatives: no interval
}

void Agent::reachPacingMilestone() {
    if (s_.milestoneReached) return;
    s_.milestoneReached = true;
    if (s_.pacing.untilMilestone) logInfo(kModule, "pacing milestone reached: interstitials may show");
}

// Two rules apply in turn: the milestone, if required, then the interval. The interval counts only
// after a first show, so the first interstitial past the milestone doesn't wait. With minSeconds
// at 30, one shown 12 seconds ago holds the next back, and at 30 seconds it is let through.
bool Agent::interstitialPaced() const {
    if (s_.pacing.untilMilestone && !s_.milestoneReached) return true;
    return s_.pacing.minSeconds > 0 && s_.interstitialShown &&
           s_.sinceInterstitial + kPacingTolerance < s_.pacing.minSeconds;
}

void Agent::showRewardedVideo() {
    calls_.record("show_rewarded");
    // A refused show is reported as a ShowFailed event rather than a return value, and handlers
    // get it from a later delivery, not during this call.
    if (!s_.rewardedAvailable) {
        postShowFailed("no ad available");
        return;
    }
    if (covering()) {
        postShowFailed("another ad is on screen");
        return;
    }
    s_.overlay.kind = Overlay::Rewarded;
    s_.overlay.elapsed = 0;
    s_.overlay.closeAfter = 0;
    s_.overlay.rewardAfter = kRewardAfter;
    // Closing early is always allowed; it forfeits the reward.
    s_.overlay.closeEnabled = true;
    events_.post(RewardedEvent::Opened, {});
    events_.post(RewardedEvent::Started, {});
    // Posted last, so handlers see Opened, Started and then the loss of availability. The next
    // fetch starts only when this video leaves the screen.
    setRewardedAvailable(false);
}

bool Agent::isRewardedVideoAvailable() const {
    return s_.rewardedAvailable;
}

void Agent::loadBanner(BannerSize size, BannerPosition position) {
    const char* word = sizeWord(size);
    if (word == nullptr) {
        logf(LogLevel::Warning, kModule, "unknown banner size %d, using BANNER", static_cast<int>(size));
        size = BannerSize::Banner;
        word = sizeWord(size);
    }
    if (position != BannerPosition::Top && position != BannerPosition::Bottom) {
        logf(LogLevel::Warning, kModule, "unknown banner position %d, using bottom",
             static_cast<int>(position));
        position = BannerPosition::Bottom;
    }
    // Recorded after the corrections above, so the log shows the values in use: size 9 at position
    // 7 is logged as "banner_load:BANNER:2".
    calls_.record(std::string("banner_load:") + word + ':' + std::to_string(static_cast<int>(position)));
    // Banners do not wait for initialisation: a game with its other ads switched off still shows
    // them, and it never initialises.
    // A newer request wins; the banner on screen stays until its replacement arrives.
    s_.pendingBannerSize = size;
    s_.pendingBannerPosition = position;
    // Restarts a countdown already running. A second request 0.1 s after the first makes the
    // banner arrive 0.2 s after the second.
    s_.bannerLoad.start(kBannerLoadSeconds);
}

void Agent::destroyBanner() {
    calls_.record("banner_destroy");
    // Throws before any state changes: the banner stays visible and a pending load still
    // completes, though the call is already in the log.
    if (s_.destroyBannerFails) throw std::runtime_error("banner destroy failed");
    // Without stopping the load, a banner requested shortly before would appear after it had been
    // destroyed.
    s_.bannerLoad.stop();
    s_.overlay.bannerVisible = false;
}

void Agent::addHandler(RewardedEvent event, const void* owner, std::string_view handlerName,
                       std::function<void(const EventArgs&)> handler) {
    events_.add(event, owner, handlerName, std::move(handler));
}

void Agent::removeHandlers(const void* owner) {
    events_.removeOwner(owner);
}

void Agent::update(float unscaledDt) {
    // A handler that pumps the agent would run the clock twice in one frame.
    if (events_.delivering()) {
        logWarning(kModule, "update from inside an ad event handler ignored");
        return;
    }
    // Also rejects NaN: time never runs backwards.
    const float dt = unscaledDt > 0 ? unscaledDt : 0;
    if (s_.interstitialShown) s_.sinceInterstitial += dt;
    // Loads go before the overlay so that a fetch started by a video ending in this frame isn't
    // charged this frame's time. Delivery goes last so that events posted by either step reach
    // handlers in the same update.
    advanceLoads(dt);
    advanceOverlay(dt);
    events_.deliver();
}

void Agent::advanceLoads(float dt) {
    if (s_.rewardedFetch.advance(dt)) {
        // A real network retries an empty fetch; so do we, until rewarded fill comes back.
        if (s_.fill[static_cast<int>(Format::Rewarded)]) {
            setRewardedAvailable(true);
        } else {
            s_.rewardedFetch.start(kAdLoadSeconds);
        }
    }
    if (s_.interstitialLoad.advance(dt)) {
        if (s_.fill[static_cast<int>(Format::Interstitial)]) {
            s_.interstitial = InterstitialState::Ready;
        } else {
            // No fill: the load ends quietly, as a real network's does; the game may ask again.
            s_.interstitial = InterstitialState::Idle;
            logInfo(kModule, "interstitial: no fill");
        }
    }
    // The pending size and position are copied only on a successful fill, so an empty load leaves
    // the previous banner as it was.
    if (s_.bannerLoad.advance(dt)) {
        if (s_.fill[static_cast<int>(Format::Banner)]) {
            s_.overlay.bannerVisible = true;
            s_.overlay.bannerSize = s_.pendingBannerSize;
            s_.overlay.bannerPosition = s_.pendingBannerPosition;
        } else {
            logInfo(kModule, "banner: no fill");
        }
    }
}

void Agent::advanceOverlay(float dt) {
    Overlay& o = s_.overlay;
    if (o.kind == Overlay::Interstitial) {
        // Headless there is nobody to press close.
        if (!s_.autoPlay) {
            closeInterstitial();
            return;
        }
        o.elapsed += dt;
        // Only enables the close button; the ad stays until closeOverlay() is called. With frames
        // of 0.25 s the twelfth one reaches the 3 s limit.
        o.closeEnabled = Countdown::reached(o.elapsed, o.closeAfter);
    } else if (o.kind == Overlay::Rewarded) {
        o.elapsed += dt;
        // Plays the same ending as a manual watch(). With frames of 0.5 s the tenth one reaches
        // the 5 s reward time.
        if (s_.autoPlay && Countdown::reached(o.elapsed, o.rewardAfter)) watch();
    }
}

void Agent::setFill(Format format, bool on) {
    const int index = static_cast<int>(format);
    // The format indexes the fill array directly, so a value cast from an integer has to be
    // checked against both ends.
    if (index < 0 || index >= static_cast<int>(std::size(s_.fill))) {
        logf(LogLevel::Warning, kModule, "unknown ad format %d", index);
        return;
    }
    s_.fill[index] = on;
}

// Ends the video as fully watched, whatever time has elapsed. The queue keeps the posting order,
// so the reward reaches handlers before Closed, and code that settles up on Closed already knows
// about it.
void Agent::watch() {
    if (s_.overlay.kind != Overlay::Rewarded) return;
    events_.post(RewardedEvent::Ended, {});
    EventArgs reward;
    reward.placement = kRewardedPlacement;
    events_.post(RewardedEvent::Rewarded, std::move(reward));
    events_.post(RewardedEvent::Closed, {});
    endRewarded();
}

void Agent::skip() {
    if (s_.overlay.kind != Overlay::Rewarded) return;
    // Closed without a preceding Rewarded is how handlers recognise a forfeited reward.
    events_.post(RewardedEvent::Closed, {});
    endRewarded();
}

void Agent::fail() {
    if (s_.overlay.kind != Overlay::Rewarded) return;
    // No Closed follows here, so a handler that pauses the game on Opened must treat ShowFailed as
    // an ending too.
    postShowFailed("show failed");
    endRewarded();
}

void Agent::closeOverlay() {
    if (s_.overlay.kind == Overlay::Interstitial) {
        // A close request before the countdown has enabled the button is dropped, not remembered.
        if (s_.overlay.closeEnabled) closeInterstitial();
    } else if (s_.overlay.kind == Overlay::Rewarded) {
        skip();
    }
}

std::string Agent::takeCalls() {
    return calls_.take();
}

void Agent::setDestroyBannerFails(bool fails) {
    s_.destroyBannerFails = fails;
}

// Drops the registered handlers and the autoplay setting too, so whoever resets the agent has to
// set both up again. It can be called from an event handler: the bus then stops the running
// delivery.
void Agent::reset() {
    calls_.clear();
    events_.clear();
    s_ = Session{};
}

// Leaves the banner fields alone, because a banner is independent of the full-screen ad and
// remains after it closes.
void Agent::clearFullScreen() {
    Overlay& o = s_.overlay;
    o.kind = Overlay::None;
    o.elapsed = 0;
    o.closeAfter = 0;
    o.rewardAfter = 0;
    o.closeEnabled = false;
}

void Agent::closeInterstitial() {
    clearFullScreen();
    // A shown interstitial is spent; the game loads the next one.
    s_.interstitial = InterstitialState::Idle;
}

void Agent::endRewarded() {
    clearFullScreen();
    s_.rewardedFetch.start(kAdLoadSeconds);
}

void Agent::setRewardedAvailable(bool available) {
    // Only real changes produce an event, so setting the same value again stays silent.
    if (s_.rewardedAvailable == available) return;
    s_.rewardedAvailable = available;
    events_.post(RewardedEvent::AvailabilityChanged, availability(available));
}

void Agent::postShowFailed(const char* error) {
    EventArgs args;
    args.error = error;
    events_.post(RewardedEvent::ShowFailed, std::move(args));
}

}  // namespace engine::mediation
