#include "flow/CutScene.h"

#include "Names.h"
#include "ads/AdRequests.h"
#include "core/World.h"

namespace game {

// Every enabling counts, not just the first: the object is the cutscene's "it is over" signal.
// The first-frame ad load follows the interstitial request at once: the cutscene's camera switches
// this object on in the middle of a frame and the scene is replaced at that frame's end, before
// any first frame of this component could run.
void CutScene::onEnable() {
    moveOn();
    loadAdsOnce();
}

void CutScene::start() {
    loadAdsOnce();
}

void CutScene::loadAdsOnce() {
    if (adsLoadSent_) return;
    adsLoadSent_ = true;
    AdRequests::LoadAds();
}

void CutScene::NextScene() {
    moveOn();
}

void CutScene::moveOn() {
    AdRequests::ShowInterstitial();
    world().requestLoad(names::kPostCutsceneScene);
}

void CutScene::reflect(engine::TypeBuilder<CutScene>& t) {
    t.op("NextScene", &CutScene::NextScene);
}

}  // namespace game
