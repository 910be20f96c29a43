#include "ads/AdsTypes.h"

#include "ads/AdButtonProxy.h"
#include "reflect/Registry.h"

namespace game {

void registerAdsTypes() {
    engine::Registry& r = engine::Registry::get();
    r.add<AdButtonProxy>("AdButtonProxy");
}

}  // namespace game
