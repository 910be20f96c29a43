/*
 * Requests ads, waits out the fixed time, then requests an interstitial and the next scene.
 */
#include "flow/LoadingScript.h"

#include "Names.h"
#include "ads/AdRequests.h"
#include "core/World.h"

namespace game {

void LoadingScript::start() {
    AdRequests::LoadAds();
    // The string matches the op registered in reflect; rename both together.
    invoke("loadLevel", kWaitSeconds);
}

void LoadingScript::loadLevel() {
    AdRequests::ShowInterstitial();
    world().requestLoad(names::kPostLoadingScene);
}

void LoadingScript::reflect(engine::TypeBuilder<LoadingScript>& t) {
    t.op("loadLevel", &LoadingScript::loadLevel);
}

}  // namespace game
