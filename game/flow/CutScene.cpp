#include "flow/CutScene.h"

#include "Names.h"
#include "ads/AdRequests.h"
#include "core/World.h"

namespace game {

// Every enabling counts, not just the first: the object is the cutscene's "it is over" signal.
void CutScene::onEnable() {
    moveOn();
}

void CutScene::start() {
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
