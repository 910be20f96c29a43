// The carousel's strength bars: under the fighter on show, how fast it walks, how hard it hits and
// how heavy it is (how little a blow knocks it back), each as a share of the strongest. The numbers
// are scene data beside the fighters' own in the fight scene (tests/scripts/menu_fighter_stats).
#pragma once

#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Image.h"

namespace game {

class FighterStats : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> Fighters;  // the carousel's models, one shown at a time
    engine::Ref<engine::ui::Image> SpeedBar;
    engine::Ref<engine::ui::Image> PowerBar;
    engine::Ref<engine::ui::Image> WeightBar;
    std::vector<float> speed;  // 0 to 1, per fighter
    std::vector<float> power;
    std::vector<float> weight;

    void update() override;

    static void reflect(engine::TypeBuilder<FighterStats>& t);

  private:
    int shown_ = -1;
};

}  // namespace game
