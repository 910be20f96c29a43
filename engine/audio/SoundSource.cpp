/*
 * Plays one named clip through the shared audio device, on load or on request, and publishes its
 * fields and operations to the type registry.
 */
#include "audio/SoundSource.h"

#include "audio/AudioService.h"

namespace engine::audio {

void SoundSource::onLoaded() {
    if (playOnAwake) Play();
}

void SoundSource::Play() {
    // Counted before the device check, so a play without a device or a loaded sound still shows in
    // plays().
    ++plays_;
    AudioDevice* device = AudioService::device();
    if (!device) return;
    // Resolved once; a failed lookup is retried next play.
    if (id_ == kNoSound) id_ = AudioService::sound(clip);
    if (id_ == kNoSound) return;
    if (music)
        device->playMusic(id_, true);
    else
        device->play(id_, volume);
}

void SoundSource::Stop() {
    if (music && AudioService::device()) AudioService::device()->stopMusic();
}

void SoundSource::reflect(TypeBuilder<SoundSource>& t) {
    t.field("clip", &SoundSource::clip);
    t.field("volume", &SoundSource::volume);
    t.field("music", &SoundSource::music);
    t.field("playOnAwake", &SoundSource::playOnAwake);
    t.readOnly("plays", &SoundSource::plays, Access::Private);
    t.op("Play", &SoundSource::Play);
    t.op("Stop", &SoundSource::Stop);
}

void registerAudioTypes() {
    Registry::get().add<SoundSource>("SoundSource");
}

}  // namespace engine::audio
