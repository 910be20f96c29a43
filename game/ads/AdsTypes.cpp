#include "ads/AdsTypes.h"

#include "ads/AdButtonProxy.h"
#include "ads/AdNetwork.h"
#include "ads/AdsController.h"
#include "ads/BannerController.h"
#include "ads/FB_Banner.h"
#include "ads/NullAdProvider.h"
#include "reflect/Registry.h"

namespace game {
namespace {

// A queue as the console shows it: the networks in order, or null before it is built.
engine::Value queueValue(const AdsController::NetworkQueue* queue) {
    if (!queue) return engine::Value{};
    engine::Value v;
    v.kind = engine::ValueKind::Array;
    for (AdNetwork n : *queue)
        v.items.push_back(
            engine::Value::ofEnum(static_cast<std::int32_t>(n), engine::enumInfoSlot<AdNetwork>()));
    return v;
}

}  // namespace

void registerAdsTypes() {
    engine::Registry& r = engine::Registry::get();
    r.addEnum<AdNetwork>("AdNetwork",
                         {"None", "Network1", "Network2", "Network3", "Network4", "Network5", "Mediation"},
                         {0, 1, 2, 3, 4, 5, 6});
    r.add<AdButtonProxy>("AdButtonProxy");
    r.add<AdsController>("AdsController");
    r.add<BannerController>("BannerController");
    r.add<FB_Banner>("FB_Banner");
    r.addStatic("AdsController.interstitialQueue",
                [] { return queueValue(AdsController::interstitialQueue.get()); });
    r.addStatic("AdsController.rewardedQueue", [] { return queueValue(AdsController::rewardedQueue.get()); });
    // Whether the "no network" stand-in holds a load not yet spent by a show (false before it exists):
    // the order of a load and a show shows in it.
    r.addStatic("NullAdProvider.ready", [] {
        return engine::Value::ofBool(NullAdProvider::instance && NullAdProvider::instance->ready);
    });
}

}  // namespace game
