#include "ads/BannerController.h"

#include "core/GameObject.h"
#include "core/Math.h"
#include "core/World.h"

namespace game {

void BannerController::onLoaded() {
    gameObject().setKeepAlive(true);
}

void BannerController::showBanner() {
    // A copy whose destroy is still pending counts as up until the end of the frame.
    if (currentBanner.get()) return;
    currentBanner = world().spawn(Banner.name, engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
}

// currentBanner is left as it is: the destroyed copy reads empty on the next showBanner.
void BannerController::hideBanner() {
    if (engine::GameObject* host = currentBanner.get()) world().destroy(host);
}

void BannerController::reflect(engine::TypeBuilder<BannerController>& t) {
    t.op("showBanner", &BannerController::showBanner);
    t.op("hideBanner", &BannerController::hideBanner);
    t.field("Banner", &BannerController::Banner);
    t.field("currentBanner", &BannerController::currentBanner);
}

}  // namespace game
