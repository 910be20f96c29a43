// Names, ids and play counts shared by both backends, so they agree on what load/find/playCount mean.
// Private to engine/audio.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioDevice.h"

namespace engine::audio {

class SoundTable {
  public:
    SoundId find(std::string_view name) const;
    // The new sound's id; the caller has checked that the name is not loaded yet.
    SoundId add(const std::string& name);
    bool valid(SoundId id) const { return id >= 0 && id < static_cast<SoundId>(names_.size()); }
    std::size_t size() const { return names_.size(); }

    // Counts one request; false (and a warning for an id that was never loaded) when there is
    // nothing to play. Never allocates.
    bool countPlay(SoundId id);
    int playCount(SoundId id) const { return valid(id) ? counts_[id] : 0; }
    void resetCounts();

  private:
    std::vector<std::string> names_;
    std::vector<int> counts_;
};

}  // namespace engine::audio
