// The game's sound output: named sounds loaded once, one-shot effects that may overlap, and one
// music track at a time. Two backends: the mixer (desktop) and the silent one (headless, tests),
// which records what was asked for so scripted play can check that a hit made a sound.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine::audio {

using SoundId = int;  // -1 = none
inline constexpr SoundId kNoSound = -1;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Same name twice returns the same id (the file is not read again); a missing or unreadable file
    // logs a warning and returns -1.
    virtual SoundId load(const std::string& name, const std::string& wavPath) = 0;
    virtual SoundId find(std::string_view name) const = 0;
    // A one-shot effect (several may overlap). Volume 0..1, scaled by the effects volume.
    virtual void play(SoundId id, float volume = 1.f) = 0;
    // Replaces the current music, with a short fade.
    virtual void playMusic(SoundId id, bool loop = true) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;    // 0..1
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    // How many times play/playMusic was asked for this sound since the last reset (tests).
    virtual int playCount(SoundId id) const = 0;
    virtual void resetCounts() = 0;
};

// Headless: records plays, makes no sound.
std::unique_ptr<AudioDevice> createSilentAudio();
// The mixer on the default output; null with `error` set when no device can be opened (the caller
// falls back to the silent device and runs muted). One mixer device at a time.
std::unique_ptr<AudioDevice> createMixerAudio(std::string& error);

}  // namespace engine::audio
