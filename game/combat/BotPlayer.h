// A simple built-in player for scripted play and soak tests: walks the active fighter to the
// enemy through the movement axes and throws punches when close. Its choices come from the seeded
// random source, so a run replays exactly. The careful player also holds the shield whenever the
// enemy may strike, and hits back only while a strike it has blocked is still live (a body inside
// a strike volume is not hit twice by the same strike): how a player beats the hardest levels.
#pragma once

#include "core/System.h"

namespace game {

class BotPlayer : public engine::System {
  public:
    static BotPlayer& get();
    void setEnabled(bool on, bool careful = false);
    bool enabled() const { return enabled_; }
    bool careful() const { return careful_; }

    void frameStart(float unscaledDt) override;

  private:
    void shield(bool up);

    bool enabled_ = false;
    bool careful_ = false;
    bool shieldUp_ = false;
    float cooldown_ = 0.f;
    float strikeLive_ = 0.f;  // how long the enemy's current strike has been on
};

}  // namespace game
