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

// The mixer and the codecs it brings are loaded when a device opens, not with the program: a
// headless run (tests, scripts, benchmarks) never loads the audio stack at all.
struct MixerLibrary {
    void* handle = nullptr;
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    int (*ReserveChannels)(int) = nullptr;
    int (*GroupChannels)(int, int, int) = nullptr;
    int (*GroupAvailable)(int) = nullptr;
    int (*GroupOldest)(int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    int (*Volume)(int, int) = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*FadeInChannelTimed)(int, Mix_Chunk*, int, int, int) = nullptr;
    int (*FadeOutChannel)(int, int) = nullptr;
    int (*Playing)(int) = nullptr;

    template <class F>
    bool bind(F& slot, const char* name, std::string& error) {
        slot = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
        if (!slot) error = std::string("the sound mixer library lacks ") + name;
        return slot != nullptr;
    }

    bool load(std::string& error) {
#ifdef __EMSCRIPTEN__
        // A page links the mixer in: there is no library to load.
        (void)error;
        OpenAudio = &Mix_OpenAudio, CloseAudio = &Mix_CloseAudio, AllocateChannels = &Mix_AllocateChannels;
        ReserveChannels = &Mix_ReserveChannels, GroupChannels = &Mix_GroupChannels;
        GroupAvailable = &Mix_GroupAvailable, GroupOldest = &Mix_GroupOldest, HaltChannel = &Mix_HaltChannel;
        LoadWAV_RW = &Mix_LoadWAV_RW, FreeChunk = &Mix_FreeChunk, Volume = &Mix_Volume;
        PlayChannelTimed = &Mix_PlayChannelTimed, FadeInChannelTimed = &Mix_FadeInChannelTimed;
        FadeOutChannel = &Mix_FadeOutChannel, Playing = &Mix_Playing;
        return true;
#endif
        if (handle) return true;
        handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!handle) {
            error = std::string("no sound mixer library: ") + SDL_GetError();
            return false;
        }
        const bool ok =
            bind(OpenAudio, "Mix_OpenAudio", error) && bind(CloseAudio, "Mix_CloseAudio", error) &&
            bind(AllocateChannels, "Mix_AllocateChannels", error) &&
            bind(ReserveChannels, "Mix_ReserveChannels", error) &&
            bind(GroupChannels, "Mix_GroupChannels", error) &&
            bind(GroupAvailable, "Mix_GroupAvailable", error) &&
            bind(GroupOldest, "Mix_GroupOldest", error) && bind(HaltChannel, "Mix_HaltChannel", error) &&
            bind(LoadWAV_RW, "Mix_LoadWAV_RW", error) && bind(FreeChunk, "Mix_FreeChunk", error) &&
            bind(Volume, "Mix_Volume", error) && bind(PlayChannelTimed, "Mix_PlayChannelTimed", error) &&
            bind(FadeInChannelTimed, "Mix_FadeInChannelTimed", error) &&
            bind(FadeOutChannel, "Mix_FadeOutChannel", error) && bind(Playing, "Mix_Playing", error);
        if (!ok) {
            SDL_UnloadObject(handle);
            handle = nullptr;
        }
        return ok;
    }
};

MixerLibrary gMix;

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioDevice> MixerAudio::open(std::string& error) {
    if (gMixerOpen) {
        error = "the mixer is already open";
        return nullptr;
    }
    if (!gMix.load(error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (gMix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    gMix.AllocateChannels(kMusicChannels + kEffectChannels);
    gMix.ReserveChannels(kMusicChannels);
    gMix.GroupChannels(kMusicChannels, kMusicChannels + kEffectChannels - 1, kEffectsGroup);
    gMixerOpen = true;
    logf(LogLevel::Info, "audio", "mixer open on driver '%s'", SDL_GetCurrentAudioDriver());
    return std::unique_ptr<AudioDevice>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
    // Halt first: a chunk must not be freed while the audio thread is still reading it.
    gMix.HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) gMix.FreeChunk(chunk);
    gMix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gMixerOpen = false;
}

SoundId MixerAudio::load(const std::string& name, const std::string& wavPath) {
    if (const SoundId known = table_.find(name); known != kNoSound) return known;
    Mix_Chunk* chunk = gMix.LoadWAV_RW(SDL_RWFromFile(wavPath.c_str(), "rb"), 1);
    if (!chunk) {
        logf(LogLevel::Warning, "audio", "sound '%s': cannot load %s: %s", name.c_str(), wavPath.c_str(),
             SDL_GetError());
        return kNoSound;
    }
    chunks_.push_back(chunk);
    return table_.add(name);
}

void MixerAudio::play(SoundId id, float volume) {
    if (!table_.countPlay(id)) return;
    int channel = gMix.GroupAvailable(kEffectsGroup);
    if (channel < 0) {
        channel = gMix.GroupOldest(kEffectsGroup);
        if (channel < 0) return;
        gMix.HaltChannel(channel);
    }
    // Volume before play, so not even the first block comes out at the channel's previous level.
    gMix.Volume(channel, mixVolume(volume * effectsVolume_));
    gMix.PlayChannelTimed(channel, chunks_[id], 0, -1);
}

void MixerAudio::playMusic(SoundId id, bool loop) {
    if (!table_.countPlay(id)) return;
    // Asking again for the track already playing (a scene reload, a menu reopened) keeps it going
    // rather than restarting it.
    if (id == musicSound_ && musicChannel_ >= 0 && gMix.Playing(musicChannel_) && loop) return;
    if (musicChannel_ >= 0) gMix.FadeOutChannel(musicChannel_, kMusicFadeMs);
    const int next = musicChannel_ == 0 ? 1 : 0;
    // The other channel may still be fading out an older track; it makes way for the new one.
    gMix.HaltChannel(next);
    gMix.Volume(next, mixVolume(musicVolume_));
    gMix.FadeInChannelTimed(next, chunks_[id], loop ? -1 : 0, kMusicFadeMs, -1);
    musicChannel_ = next;
    musicSound_ = id;
}

void MixerAudio::stopMusic() {
    for (int channel = 0; channel < kMusicChannels; ++channel) {
        if (gMix.Playing(channel)) gMix.FadeOutChannel(channel, kStopFadeMs);
    }
    musicChannel_ = -1;
    musicSound_ = kNoSound;
}

void MixerAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (musicChannel_ >= 0) gMix.Volume(musicChannel_, mixVolume(musicVolume_));
}

void MixerAudio::setEffectsVolume(float volume) {
    // Applies to effects started from now on; a hit already sounding is over in a moment anyway.
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
}

std::unique_ptr<AudioDevice> createMixerAudio(std::string& error) {
    return MixerAudio::open(error);
}

}  // namespace engine::audio
