#include "ads/FB_Banner.h"

#include "core/GameObject.h"
#include "mediation/Agent.h"

namespace game {

using engine::mediation::Agent;

// A banner stays up across scene loads until it is hidden.
void FB_Banner::onLoaded() {
    gameObject().setKeepAlive(true);
}
void FB_Banner::start() {
    RequestBanner();
}
void FB_Banner::onDestroy() {
    ReleaseBanner();
}

// The SDK shows the banner by itself once it has loaded.
void FB_Banner::RequestBanner() {
    if (released_) return;  // taken down before it ever showed
    Agent::get().loadBanner(engine::mediation::BannerSize::Banner, engine::mediation::BannerPosition(1));
}

void FB_Banner::ReleaseBanner() {
    if (released_) return;
    released_ = true;
    // Some SDK builds throw here; the host's destruction must complete whatever happens.
    try {
        Agent::get().destroyBanner();
    } catch (...) {
    }
}

void FB_Banner::reflect(engine::TypeBuilder<FB_Banner>& t) {
    t.op("RequestBanner", &FB_Banner::RequestBanner);
    t.op("ReleaseBanner", &FB_Banner::ReleaseBanner);
}

}  // namespace game
