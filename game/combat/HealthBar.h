// Shows a fighter's remaining hit points as a filled image.
#pragma once

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Image.h"

namespace game {

class HealthScript;

class HealthBar : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Image> healthBar;

    // A listener of the fighter's OnDamage, wired in the scene.
    void _UpdatehealthBar(HealthScript* _mhealth);

    static void reflect(engine::TypeBuilder<HealthBar>& t);
};

}  // namespace game
