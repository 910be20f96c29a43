#include "physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>

namespace engine::physics {

TriggerTracker::TriggerTracker(std::size_t expectedPairs) {
    m_inside.reserve(expectedPairs);
    m_current.reserve(expectedPairs);
    m_entered.reserve(expectedPairs);
}

void TriggerTracker::addOverlap(BodyId trigger, BodyId other) {
    m_current.push_back({trigger, other});
}

std::span<const TriggerPair> TriggerTracker::finishStep() {
    // A compound shape or a pair of triggers can report the same pair more than once.
    std::sort(m_current.begin(), m_current.end());
    m_current.erase(std::unique(m_current.begin(), m_current.end()), m_current.end());

    m_entered.clear();
    std::set_difference(m_current.begin(), m_current.end(), m_inside.begin(), m_inside.end(),
                        std::back_inserter(m_entered));
    // Swapping keeps both buffers' capacity, so steady play allocates nothing here.
    m_inside.swap(m_current);
    m_current.clear();
    return m_entered;
}

void TriggerTracker::forget(BodyId body) {
    std::erase_if(m_inside, [body](const TriggerPair& p) { return p.trigger == body || p.other == body; });
}

}  // namespace engine::physics
