// Built-in players for scripted play, soak tests and the difficulty table. Each walks the active
// fighter to the enemy through the movement axes and punches when close; its choices come from the
// seeded random source, so a run replays exactly.
// - plain: walks in and punches, never shields (soak tests, benchmarks);
// - careful: plays as a careful person would, reading only what the screen shows (which strike
//   the enemy is throwing and how far into it, how far away it stands) with a reaction time of
//   150-300 ms and keys held 80-140 ms: the shield goes up when it sees a strike coming and down
//   once the blow it expects has gone by, then it hits back;
// - expert: the same with 100 ms reactions, never misreading a strike.
#pragma once

#include <array>
#include <cstdint>

#include "core/System.h"

namespace game {

class BotPlayer : public engine::System {
  public:
    enum class Style { plain, careful, expert };

    static BotPlayer& get();
    void setEnabled(bool on, Style style = Style::plain);
    bool enabled() const { return enabled_; }
    Style style() const { return style_; }

    void frameStart(float unscaledDt) override;

  private:
    // What the screen showed at one moment.
    struct Sight {
        float at = 0.f;            // bot time
        std::int16_t strike = -1;  // the enemy's animation state while it strikes, else -1
        float intoStrike = 0.f;    // seconds of world time since that strike began
    };
    static constexpr std::size_t kSights = 64;  // a little more than the slowest reaction

    void shield(bool up);
    void look(float now);
    const Sight& seen(float now) const;
    // Whether the strike seen still has a blow to come (by the rhythm the player has learnt).
    bool blowComing(const Sight& s) const;
    void resetPlay();

    bool enabled_ = false;
    Style style_ = Style::plain;
    bool shieldUp_ = false;
    float cooldown_ = 0.f;
    float clock_ = 0.f;
    float holdUntil_ = 0.f;  // a key is held until then; nothing else is pressed meanwhile
    float punchAt_ = -1.f;   // a held punch key is released (the click) then
    float reaction_ = 0.2f;  // the delay of the current reading
    float seenUpTo_ = 0.f;   // never sees back in time when the delay changes
    std::int16_t lastStrike_ = -1;
    std::int16_t readAs_ = -1;  // the strike it believes it sees (a careful player misreads some)
    std::array<Sight, kSights> sights_{};
    std::size_t nextSight_ = 0;
};

}  // namespace game
