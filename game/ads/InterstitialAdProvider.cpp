#include "ads/InterstitialAdProvider.h"

#include "ads/AdConfig.h"
#include "mediation/Agent.h"

namespace game {

using engine::mediation::Agent;

InterstitialAdProvider* InterstitialAdProvider::instance = nullptr;

InterstitialAdProvider* InterstitialAdProvider::Instance() {
    if (!instance) {
        instance = new InterstitialAdProvider();
        instance->Init();
    }
    return instance;
}

// The SDK takes repeated initialisation with the same key in its stride.
void InterstitialAdProvider::Init() {
    Agent::get().init(AdConfig::MediationAppKey);
}

void InterstitialAdProvider::Load() {
    // A load in progress is harmless to repeat; only a ready ad makes a new load pointless.
    if (Agent::get().isInterstitialReady()) return;
    Agent::get().loadInterstitial();
}

// The controller shows only after IsReady said yes, so no second check here.
void InterstitialAdProvider::Show() {
    Agent::get().showInterstitial();
}

bool InterstitialAdProvider::IsReady() {
    return Agent::get().isInterstitialReady();
}

}  // namespace game
