#include "audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"

namespace engine::audio {
namespace {

constexpr int kMusicChannels = 2;  // 0 and 1, alternating per track
constexpr int kEffectChannels = 16;
constexpr int kEffectsGroup = 1;
constexpr int kMusicFadeMs = 400;
constexpr int kStopFadeMs = 250;

// SDL_mixer's state is global; two devices would fight over its channels.
bool gMixerOpen = false;

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioDevice> MixerAudio::open(std::string& error) {
    if (gMixerOpen) {
        error = "the mixer is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMusicChannels + kEffectChannels);
    Mix_ReserveChannels(kMusicChannels);
    Mix_GroupChannels(kMusicChannels, kMusicChannels + kEffectChannels - 1, kEffectsGroup);
    gMixerOpen = true;
    logf(LogLevel::Info, "audio", "mixer open on driver '%s'", SDL_GetCurrentAudioDriver());
    return std::unique_ptr<AudioDevice>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
    // Halt first: a chunk must not be freed while the audio thread is still reading it.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gMixerOpen = false;
}

SoundId MixerAudio::load(const std::string& name, const std::string& wavPath) {
    if (const SoundId known = table_.find(name); known != kNoSound) return known;
    Mix_Chunk* chunk = Mix_LoadWAV(wavPath.c_str());
    if (!chunk) {
        logf(LogLevel::Warning, "audio", "sound '%s': cannot load %s: %s", name.c_str(), wavPath.c_str(),
             Mix_GetError());
        return kNoSound;
    }
    chunks_.push_back(chunk);
    return table_.add(name);
}

void MixerAudio::play(SoundId id, float volume) {
    if (!table_.countPlay(id)) return;
    int channel = Mix_GroupAvailable(kEffectsGroup);
    if (channel < 0) {
        channel = Mix_GroupOldest(kEffectsGroup);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    // Volume before play, so not even the first block comes out at the channel's previous level.
    Mix_Volume(channel, mixVolume(volume * effectsVolume_));
    Mix_PlayChannel(channel, chunks_[id], 0);
}

void MixerAudio::playMusic(SoundId id, bool loop) {
    if (!table_.countPlay(id)) return;
    // Asking again for the track already playing (a scene reload, a menu reopened) keeps it going
    // rather than restarting it.
    if (id == musicSound_ && musicChannel_ >= 0 && Mix_Playing(musicChannel_) && loop) return;
    if (musicChannel_ >= 0) Mix_FadeOutChannel(musicChannel_, kMusicFadeMs);
    const int next = musicChannel_ == 0 ? 1 : 0;
    // The other channel may still be fading out an older track; it makes way for the new one.
    Mix_HaltChannel(next);
    Mix_Volume(next, mixVolume(musicVolume_));
    Mix_FadeInChannel(next, chunks_[id], loop ? -1 : 0, kMusicFadeMs);
    musicChannel_ = next;
    musicSound_ = id;
}

void MixerAudio::stopMusic() {
    for (int channel = 0; channel < kMusicChannels; ++channel) {
        if (Mix_Playing(channel)) Mix_FadeOutChannel(channel, kStopFadeMs);
    }
    musicChannel_ = -1;
    musicSound_ = kNoSound;
}

void MixerAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (musicChannel_ >= 0) Mix_Volume(musicChannel_, mixVolume(musicVolume_));
}

void MixerAudio::setEffectsVolume(float volume) {
    // Applies to effects started from now on; a hit already sounding is over in a moment anyway.
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
}

std::unique_ptr<AudioDevice> createMixerAudio(std::string& error) {
    return MixerAudio::open(error);
}

}  // namespace engine::audio
