#include "combat/HealthBar.h"

#include "combat/HealthScript.h"
#include "core/Log.h"

namespace game {

void HealthBar::_UpdatehealthBar(HealthScript* _mhealth) {
    if (auto* p = Panel.get()) p->setActive(true);
    if (!_mhealth) return;
    float ratio = _mhealth->HitPoints / _mhealth->MaxHitPoints;
    engine::logf(engine::LogLevel::Info, "health", "%g", static_cast<double>(ratio));
    // The image keeps its fill within 0..1, so an overkill shows an empty bar.
    if (auto* bar = healthBar.get()) bar->setFillAmount(ratio);
}

void HealthBar::reflect(engine::TypeBuilder<HealthBar>& t) {
    t.field("Panel", &HealthBar::Panel);
    t.field("healthBar", &HealthBar::healthBar);
    t.op("_UpdatehealthBar", &HealthBar::_UpdatehealthBar);
}

}  // namespace game
