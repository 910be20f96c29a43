// The headless backend: loads check the file like the mixer would, plays are only counted, so
// scripted runs see the same ids, warnings and counts as the desktop game.
#pragma once

#include "audio/AudioDevice.h"
#include "audio/SoundTable.h"

namespace engine::audio {

class SilentAudio final : public AudioDevice {
  public:
    SoundId load(const std::string& name, const std::string& wavPath) override;
    SoundId find(std::string_view name) const override { return table_.find(name); }
    void play(SoundId id, float) override { table_.countPlay(id); }
    void playMusic(SoundId id, bool) override { table_.countPlay(id); }
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void setEffectsVolume(float) override {}
    int playCount(SoundId id) const override { return table_.playCount(id); }
    void resetCounts() override { table_.resetCounts(); }

  private:
    SoundTable table_;
};

}  // namespace engine::audio
