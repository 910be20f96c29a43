// Leaves the level intro for the loading screen. Its object is switched on when the cutscene has
// played, and switching it on is what moves the game on; the skip button gets there sooner.
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class CutScene : public engine::Component {
  public:
    void onEnable() override;
    void start() override;
    void NextScene();

    static void reflect(engine::TypeBuilder<CutScene>& t);

  private:
    void moveOn();
    // The first-frame ad load, sent once, right after the first interstitial request.
    void loadAdsOnce();

    bool adsLoadSent_ = false;
};

}  // namespace game
