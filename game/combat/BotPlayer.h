// A simple built-in player for scripted play and soak tests: walks the active fighter to the
// enemy through the movement axes and throws punches when close. Its choices come from the seeded
// random source, so a run replays exactly.
#pragma once

#include "core/System.h"

namespace game {

class BotPlayer : public engine::System {
public:
    static BotPlayer& get();
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    void frameStart(float unscaledDt) override;

private:
    bool enabled_ = false;
    float cooldown_ = 0.f;
};

}  // namespace game
