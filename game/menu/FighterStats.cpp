/*
 * Finds the first active fighter model and sets the three bars from the value lists at that
 * model's index. The lists therefore have to keep the order of Fighters.
 */
#include "menu/FighterStats.h"

namespace game {
namespace {

// A list too short for fighter k empties the bar, so the previous fighter's value doesn't stay on
// it.
void fill(const engine::Ref<engine::ui::Image>& bar, const std::vector<float>& values, std::size_t k) {
    if (auto* image = bar.get()) image->setFillAmount(k < values.size() ? values[k] : 0.f);
}

}  // namespace

void FighterStats::update() {
    // The carousel shows one model at a time; the bars follow whichever that is.
    int shown = -1;
    for (std::size_t k = 0; k < Fighters.size(); ++k) {
        if (const engine::GameObject* f = Fighters[k].get(); f && f->activeInHierarchy()) {
            shown = static_cast<int>(k);
            break;
        }
    }
    // The bars are written only when the fighter changes. With no model active they keep their
    // last values, and shown_ starts at -1 so the first fighter found fills them.
    if (shown == shown_ || shown < 0) return;
    shown_ = shown;
    const auto k = static_cast<std::size_t>(shown);
    fill(SpeedBar, speed, k);
    fill(PowerBar, power, k);
    fill(WeightBar, weight, k);
}

void FighterStats::reflect(engine::TypeBuilder<FighterStats>& t) {
    t.field("Fighters", &FighterStats::Fighters);
    t.field("SpeedBar", &FighterStats::SpeedBar);
    t.field("PowerBar", &FighterStats::PowerBar);
    t.field("WeightBar", &FighterStats::WeightBar);
    t.field("speed", &FighterStats::speed);
    t.field("power", &FighterStats::power);
    t.field("weight", &FighterStats::weight);
}

}  // namespace game
