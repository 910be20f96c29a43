// The process-wide sound output that sound sources play through. The front end installs the
// device (the mixer on the desktop, the silent one headless) and the folder of generated sounds.
#pragma once

#include <string>

#include "audio/AudioDevice.h"

namespace engine::audio {

class AudioService {
  public:
    static void install(AudioDevice* device, std::string soundDir);
    static AudioDevice* device();
    // Loads `name` (a generated sound, "click" for click.wav) on first use.
    static SoundId sound(const std::string& name);
};

}  // namespace engine::audio
