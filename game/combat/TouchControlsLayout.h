// The fight's on-screen controls as the player set them up: mirrored for the left hand (the
// joystick on the right, the buttons on the left, the look area beside them) and larger buttons
// for a player who finds them hard to hit. The layout the scene gives is the right-handed, normal
// one; this applies the player's settings over it whenever they change.
#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/UiElement.h"

namespace game {

class TouchControlsLayout : public engine::Component {
  public:
    // How much larger the large buttons are (sizes and distances from their corner).
    float largeScale = 1.25f;

    void onLoaded() override;
    void onEnable() override { update(); }
    void update() override;

    static void reflect(engine::TypeBuilder<TouchControlsLayout>& t);

  private:
    struct Placed {
        engine::Ref<engine::ui::UiElement> element;
        engine::Vec3 anchorMin, anchorMax, offsetMin, offsetMax;
        bool grows = false;  // a button or the joystick: what a finger has to hit
    };
    void apply(bool leftHanded, bool large);

    std::vector<Placed> placed_;
    bool applied_ = false;
    bool leftHanded_ = false;
    bool large_ = false;
};

}  // namespace game
