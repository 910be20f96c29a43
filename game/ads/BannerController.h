// Puts the banner up by spawning a banner host copy and takes it down by destroying that copy.
// Keeps its own object alive, so banner requests from every later scene reach it.
#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "reflect/TemplateRef.h"

namespace game {

class BannerController : public engine::Component {
  public:
    void onLoaded() override;
    // Message targets of the ad request relay.
    void showBanner();
    void hideBanner();

    // The banner host template (it carries an FB_Banner).
    engine::TemplateRef Banner;
    // The host copy that is up; a destroyed copy, or one whose destruction is pending, counts as
    // none.
    engine::Ref<engine::GameObject> currentBanner;

    static void reflect(engine::TypeBuilder<BannerController>& t);
};

}  // namespace game
