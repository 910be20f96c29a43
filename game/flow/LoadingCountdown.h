// Counts down to the fight on the loading screen, so that a screen whose bar filled long ago never
// looks hung: the bar is full after about 3 seconds, the fight comes at 10.
#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Text.h"

namespace game {

class LoadingCountdown : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> label;

    void start() override;
    void update() override;

    static void reflect(engine::TypeBuilder<LoadingCountdown>& t);

  private:
    void show(std::int32_t seconds);

    // Scaled, like the loading screen's own wait.
    float elapsed_ = 0.f;
    std::int32_t shown_ = -1;
};

}  // namespace game
