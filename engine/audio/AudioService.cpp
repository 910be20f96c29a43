/*
 * Keeps one device and one sound folder for the process and turns sound names into ids, loading a
 * file when the device does not know the name.
 */
#include "audio/AudioService.h"

#include "core/ContentName.h"
#include "core/Log.h"

namespace engine::audio {
namespace {
// Not owned: the installer must keep it alive while it is installed.
AudioDevice* gDevice = nullptr;
std::string gDir;
}  // namespace

void AudioService::install(AudioDevice* device, std::string soundDir) {
    gDevice = device;
    gDir = std::move(soundDir);
}

AudioDevice* AudioService::device() {
    return gDevice;
}

SoundId AudioService::sound(const std::string& name) {
    if (!gDevice || name.empty()) return kNoSound;
    SoundId id = gDevice->find(name);
    if (id != kNoSound) return id;
    std::string error;
    if (!checkContentName("sound", name, error)) {
        logf(LogLevel::Warning, "audio", "%s", error.c_str());
        return kNoSound;
    }
    return gDevice->load(name, gDir + "/" + name + ".wav");
}

}  // namespace engine::audio
