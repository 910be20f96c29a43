/*
 * Carries show requests down to the mediation agent and brings its events back to the game. A show
 * takes two steps in order: IsReady asks the agent and stores the answer in videoAvailable, then
 * Show uses that answer up. Events return through the handlers that Init registers on the single
 * instance. Of these, the rewarded one alone acts on the game, through AdRequests; the others log
 * a line or do nothing.
 */
#include "ads/RewardedAdProvider.h"

#include "ads/AdRequests.h"
#include "core/Log.h"
#include "mediation/Agent.h"

namespace game {
namespace {

constexpr const char* kModule = "ads";
constexpr const char* kOpenedLine = "rewarded video opened";
constexpr const char* kClosedLine = "rewarded video closed";
constexpr const char* kAvailabilityPrefix = "rewarded video availability changed: ";
constexpr const char* kRewardedLine = "rewarded video rewarded";
constexpr const char* kShowFailedPrefix = "rewarded video show failed: ";

const char* boolText(bool b) {
    return b ? "true" : "false";
}

}  // namespace

using engine::mediation::Agent;
using engine::mediation::EventArgs;
using engine::mediation::RewardedEvent;

RewardedAdProvider* RewardedAdProvider::instance = nullptr;

// The handlers that Init registers capture this object's address, which stays valid because the
// instance is never deleted.
RewardedAdProvider* RewardedAdProvider::Instance() {
    if (!instance) {
        instance = new RewardedAdProvider();
        instance->Init();
    }
    return instance;
}

void RewardedAdProvider::Init() {
    // Registering again under the same names replaces the earlier registration, so every start of
    // an ads controller can call this and each event still arrives once.
    Agent& a = Agent::get();
    a.addHandler(RewardedEvent::Opened, this, "RewardedVideoAdOpenedEvent",
                 [this](const EventArgs&) { RewardedVideoAdOpenedEvent(); });
    a.addHandler(RewardedEvent::Closed, this, "RewardedVideoAdClosedEvent",
                 [this](const EventArgs&) { RewardedVideoAdClosedEvent(); });
    a.addHandler(RewardedEvent::AvailabilityChanged, this, "RewardedVideoAvailabilityChangedEvent",
                 [this](const EventArgs& e) { RewardedVideoAvailabilityChangedEvent(e.available); });
    a.addHandler(RewardedEvent::Started, this, "RewardedVideoAdStartedEvent",
                 [this](const EventArgs&) { RewardedVideoAdStartedEvent(); });
    a.addHandler(RewardedEvent::Ended, this, "RewardedVideoAdEndedEvent",
                 [this](const EventArgs&) { RewardedVideoAdEndedEvent(); });
    a.addHandler(RewardedEvent::Rewarded, this, "RewardedVideoAdRewardedEvent",
                 [this](const EventArgs& e) { RewardedVideoAdRewardedEvent(e.placement); });
    a.addHandler(RewardedEvent::ShowFailed, this, "RewardedVideoAdShowFailedEvent",
                 [this](const EventArgs& e) { RewardedVideoAdShowFailedEvent(e.error); });
}

// The SDK fetches rewarded videos by itself.
void RewardedAdProvider::Load() {}

void RewardedAdProvider::Show() {
    // Only the answer of the last IsReady counts, and a show spends it.
    if (!videoAvailable) return;
    // Cleared before the agent is called, so a second Show, even one made from a handler during
    // the call, returns at the check above until IsReady has said yes again.
    videoAvailable = false;
    Agent::get().showRewardedVideo();
}

bool RewardedAdProvider::IsReady() {
    videoAvailable = Agent::get().isRewardedVideoAvailable();
    engine::logInfo(kModule, boolText(videoAvailable));
    return videoAvailable;
}

void RewardedAdProvider::RewardedVideoAdOpenedEvent() {
    engine::logInfo(kModule, kOpenedLine);
}
void RewardedAdProvider::RewardedVideoAdClosedEvent() {
    engine::logInfo(kModule, kClosedLine);
}

// Availability is only reported: a show waits for an IsReady of its own.
void RewardedAdProvider::RewardedVideoAvailabilityChangedEvent(bool available) {
    engine::logf(engine::LogLevel::Info, kModule, "%s%s", kAvailabilityPrefix, boolText(available));
}

void RewardedAdProvider::RewardedVideoAdStartedEvent() {}
void RewardedAdProvider::RewardedVideoAdEndedEvent() {}

// The reward hangs on this event, not on the video ending or closing, and the placement is
// ignored. Each event makes one delivery attempt, with no retry if no reward component is found at
// that moment.
void RewardedAdProvider::RewardedVideoAdRewardedEvent(const std::string&) {
    engine::logInfo(kModule, kRewardedLine);
    AdRequests::DeliverReward();
}

// A failed show is logged and not retried; Show has already cleared videoAvailable, so another
// attempt needs a new IsReady.
void RewardedAdProvider::RewardedVideoAdShowFailedEvent(const std::string& error) {
    engine::logf(engine::LogLevel::Info, kModule, "%s%s", kShowFailedPrefix, error.c_str());
}

}  // namespace game
