// Turns watched rewarded videos into rewards: 100 coins, or a fighter unlocked.
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class RewardedVideoCalling : public engine::Component {
public:
    static bool RewardVideo1;
    static bool RewardVideo2;
    static bool RewardVideo3;

    static void reflect(engine::TypeBuilder<RewardedVideoCalling>& t);
};

}  // namespace game
