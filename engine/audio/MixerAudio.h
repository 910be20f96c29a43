// The desktop backend on SDL_mixer. Private to engine/audio: the rest of the engine sees only
// AudioDevice.
//
// Channel plan: two reserved channels carry music, so a new track fades in on one while the old one
// fades out on the other; the rest form a group for effects, and when all are busy the oldest
// effect gives way to the new one (a fresh hit matters more than the tail of an old one).
#pragma once

#include <vector>

#include "audio/AudioDevice.h"
#include "audio/SoundTable.h"

struct Mix_Chunk;

namespace engine::audio {

class MixerAudio final : public AudioDevice {
  public:
    // Opens the default output; null with `error` set when it cannot.
    static std::unique_ptr<AudioDevice> open(std::string& error);
    ~MixerAudio() override;

    SoundId load(const std::string& name, const std::string& wavPath) override;
    SoundId find(std::string_view name) const override { return table_.find(name); }
    void play(SoundId id, float volume) override;
    void playMusic(SoundId id, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    int playCount(SoundId id) const override { return table_.playCount(id); }
    void resetCounts() override { table_.resetCounts(); }

  private:
    MixerAudio() = default;

    SoundTable table_;
    std::vector<Mix_Chunk*> chunks_;  // by SoundId
    int musicChannel_ = -1;           // the channel holding the current track, -1 when none
    SoundId musicSound_ = kNoSound;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

}  // namespace engine::audio
