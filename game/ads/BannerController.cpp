#include "ads/BannerController.h"

#include "ads/FB_Banner.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/World.h"

namespace game {

void BannerController::onLoaded() {
    gameObject().setKeepAlive(true);
}

void BannerController::showBanner() {
    // A copy whose destroy is still pending is as good as gone: a hide and a show in the same frame
    // (resume, then pause) must leave a banner up. Its banner goes now, so that its destruction at
    // the end of the frame cannot take down the banner of the copy that replaces it.
    if (engine::GameObject* host = currentBanner.get()) {
        if (!host->destroyRequested()) return;
        if (auto* old = host->getComponent<FB_Banner>()) old->ReleaseBanner();
    }
    currentBanner = world().spawn(Banner.name, engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
}

// currentBanner is left as it is: the destroyed copy reads empty on the next showBanner.
void BannerController::hideBanner() {
    if (engine::GameObject* host = currentBanner.get(); host && !host->destroyRequested())
        world().destroy(host);
}

void BannerController::reflect(engine::TypeBuilder<BannerController>& t) {
    t.op("showBanner", &BannerController::showBanner);
    t.op("hideBanner", &BannerController::hideBanner);
    t.field("Banner", &BannerController::Banner);
    t.field("currentBanner", &BannerController::currentBanner);
}

}  // namespace game
