// A mono sample buffer that notes are mixed into, and the last step that turns it into 16-bit PCM.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
inline float midiHz(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

class Wave {
  public:
    explicit Wave(float seconds) : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate))) {}

    std::size_t size() const { return samples_.size(); }
    float seconds() const { return static_cast<float>(samples_.size()) / kSampleRate; }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

    // Mixes voice(t) for t in [0, length) seconds starting at `start`. Every note is ramped in and out
    // so it begins and ends at exactly zero: no note can click, and a loop whose notes all end before
    // its last sample joins its start without a step. A note reaching past the end is cut (with the
    // same ramp), never wrapped.
    template <class Voice>
    void addNote(float start, float length, Voice&& voice, float attack = 0.002f, float release = 0.006f) {
        const long first = std::lround(start * kSampleRate);
        const long count =
            std::min<long>(std::lround(length * kSampleRate), static_cast<long>(samples_.size()) - first);
        if (first < 0 || count <= 0) return;
        const float len = static_cast<float>(count) / kSampleRate;
        for (long i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float edge = std::min({1.f, t / attack, (len - t) / release});
            samples_[static_cast<std::size_t>(first + i)] += voice(t) * std::max(edge, 0.f);
        }
    }

    // Drives the loudest sample to `drive` into tanh, then scales so the loudest lands on `peak`:
    // a drive above 1 squashes the peaks (a meatier punch), below 1 keeps the shape nearly clean.
    // Never hard-clips.
    void finish(float drive, float peak = 0.9f) {
        float loudest = 0.f;
        for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
        if (loudest <= 0.f) return;
        const float gain = drive / loudest;
        const float scale = peak / std::tanh(drive);
        for (float& s : samples_) s = std::tanh(s * gain) * scale;
    }

    std::vector<std::int16_t> toPcm16() const {
        std::vector<std::int16_t> pcm(samples_.size());
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            const float s = std::clamp(samples_[i], -1.f, 1.f);
            pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.f));
        }
        return pcm;
    }

  private:
    std::vector<float> samples_;
};

}  // namespace soundgen
