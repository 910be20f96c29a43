// Lets buttons and animation events bound in a scene reach two of the ad requests.
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class AdButtonProxy : public engine::Component {
  public:
    void ShowAd();
    void LoadAd();
    static void reflect(engine::TypeBuilder<AdButtonProxy>& t);
};

}  // namespace game
