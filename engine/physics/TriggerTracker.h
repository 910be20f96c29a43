// Remembers which bodies were inside which triggers after the last step, so only real entries are
// reported: staying inside is silent, leaving and coming back is a new entry.
#pragma once

#include <compare>
#include <cstddef>
#include <span>
#include <vector>

#include "physics/PhysicsTypes.h"

namespace engine::physics {

struct TriggerPair {
    BodyId trigger = 0;
    BodyId other = 0;
    auto operator<=>(const TriggerPair&) const = default;
};

class TriggerTracker {
  public:
    explicit TriggerTracker(std::size_t expectedPairs = 256);

    // One overlap seen during the current step; duplicates are fine.
    void addOverlap(BodyId trigger, BodyId other);
    // Closes the step: returns the pairs that overlap now but did not after the previous step,
    // sorted, valid until the next call. The overlaps become the remembered set.
    std::span<const TriggerPair> finishStep();
    // A body that is disabled or destroyed is no longer inside anything, so its next overlap counts
    // as a fresh entry.
    void forget(BodyId body);

  private:
    std::vector<TriggerPair> m_inside;
    std::vector<TriggerPair> m_current;
    std::vector<TriggerPair> m_entered;
};

}  // namespace engine::physics
