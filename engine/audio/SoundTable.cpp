/*
 * Hands out sound ids as positions in two parallel vectors, one of names and one of play counts,
 * so the vectors must grow together.
 */
#include "audio/SoundTable.h"

#include <algorithm>

#include "core/Log.h"

namespace engine::audio {

SoundId SoundTable::find(std::string_view name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? kNoSound : static_cast<SoundId>(it - names_.begin());
}

SoundId SoundTable::add(const std::string& name) {
    names_.push_back(name);
    counts_.push_back(0);
    // The third name added gets id 2.
    return static_cast<SoundId>(names_.size() - 1);
}

bool SoundTable::countPlay(SoundId id) {
    // -1 is the "no sound configured" value a component may hold on purpose: quietly nothing.
    if (id == kNoSound) return false;
    if (!valid(id)) {
        logf(LogLevel::Warning, "audio", "play of unknown sound id %d ignored", id);
        return false;
    }
    ++counts_[id];
    return true;
}

// Zeroes the counts but keeps the names, so ids already handed out stay valid.
void SoundTable::resetCounts() {
    std::fill(counts_.begin(), counts_.end(), 0);
}

}  // namespace engine::audio
