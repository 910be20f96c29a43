#include "audio/SilentAudio.h"

#include <cstring>
#include <fstream>

#include "core/Log.h"

namespace engine::audio {
namespace {

// Enough of a check that a path mistake or a damaged file fails headless too, not only on desktop.
bool looksLikeWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char header[12] = {};
    if (!file.read(header, sizeof header)) return false;
    return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

}  // namespace

SoundId SilentAudio::load(const std::string& name, const std::string& wavPath) {
    if (const SoundId known = table_.find(name); known != kNoSound) return known;
    if (!looksLikeWav(wavPath)) {
        logf(LogLevel::Warning, "audio", "sound '%s': %s is missing or not a WAV file", name.c_str(),
             wavPath.c_str());
        return kNoSound;
    }
    return table_.add(name);
}

std::unique_ptr<AudioDevice> createSilentAudio() {
    return std::make_unique<SilentAudio>();
}

}  // namespace engine::audio
