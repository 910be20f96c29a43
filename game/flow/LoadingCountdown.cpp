#include "flow/LoadingCountdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/World.h"
#include "flow/LoadingScript.h"

namespace game {

void LoadingCountdown::start() {
    show(static_cast<std::int32_t>(std::ceil(LoadingScript::kWaitSeconds)));
}

void LoadingCountdown::update() {
    elapsed_ += world().deltaTime();
    // Whole seconds left, rounded up: the last second reads 1 until the fight loads.
    const double left = std::ceil(LoadingScript::kWaitSeconds - static_cast<double>(elapsed_) - 1e-4);
    show(static_cast<std::int32_t>(std::max(1.0, left)));
}

void LoadingCountdown::show(std::int32_t seconds) {
    if (seconds == shown_) return;  // the text changes once a second, not every frame
    shown_ = seconds;
    auto* t = label.get();
    if (!t) return;
    char text[48];
    std::snprintf(text, sizeof text, "The fight starts in %d s", seconds);
    t->text = text;
}

void LoadingCountdown::reflect(engine::TypeBuilder<LoadingCountdown>& t) {
    t.field("label", &LoadingCountdown::label);
    t.field("elapsed", &LoadingCountdown::elapsed_, engine::Access::Private);
}

}  // namespace game
