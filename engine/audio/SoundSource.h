// A sound source on a scene object: plays one named sound as an effect or as the music track.
#pragma once

#include <string>

#include "audio/AudioDevice.h"
#include "core/Component.h"
#include "reflect/Registry.h"

namespace engine::audio {

class SoundSource : public Component {
  public:
    std::string clip;
    float volume = 1.f;
    bool music = false;  // the music track: replaces what is playing and loops
    bool playOnAwake = false;

    void onLoaded() override;
    void Play();
    void Stop();
    int plays() const { return plays_; }

    static void reflect(TypeBuilder<SoundSource>& t);

  private:
    SoundId id_ = kNoSound;
    int plays_ = 0;  // how often this source played: scripted tests read it
};

void registerAudioTypes();

}  // namespace engine::audio
