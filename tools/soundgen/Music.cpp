#include "Music.h"

#include <array>

#include "Biquad.h"
#include "BlepSaw.h"
#include "Noise.h"

namespace soundgen {
namespace {

constexpr float kLoopSeconds = 16.f;
constexpr float kBeat = 0.5f;  // 120 bpm
constexpr float kBar = 4.f * kBeat;

// A soft tone: a sine with a touch of its octave, warm enough for pads and plucks alike.
float softTone(float hz, float t) {
    const float w = 2.f * kPi * hz * t;
    return std::sin(w) + 0.2f * std::sin(2.f * w) + 0.05f * std::sin(3.f * w);
}

}  // namespace

Wave renderMenuMusic() {
    Wave wave(kLoopSeconds);
    // Cmaj7, Am7, Fmaj7, G6: two bars each, slow and unresolved so it can repeat for a long time.
    const std::array<std::array<int, 4>, 4> chords{{
        {48, 52, 55, 59},
        {45, 48, 52, 55},
        {41, 45, 48, 52},
        {43, 47, 50, 52},
    }};
    const float chordLength = kLoopSeconds / chords.size();
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const float start = c * chordLength;
        for (int note : chords[c]) {
            const float hz = midiHz(static_cast<float>(note));
            // Two slightly detuned copies make the pad shimmer.
            wave.addNote(
                start, chordLength,
                [hz](float t) { return 0.12f * (softTone(hz, t) + softTone(hz * 1.003f, t)); }, 0.9f, 1.2f);
        }
        // Arpeggio: the chord an octave up, in eighths, rising then falling.
        constexpr std::array<int, 8> order{0, 1, 2, 3, 2, 1, 2, 1};
        const int eighths = static_cast<int>(chordLength / (kBeat / 2.f));
        for (int e = 0; e < eighths; ++e) {
            const float at = start + e * kBeat / 2.f;
            const float hz = midiHz(static_cast<float>(chords[c][order[e % order.size()]] + 12));
            const float length = std::min(0.7f, kLoopSeconds - at);
            wave.addNote(
                at, length, [hz](float t) { return 0.22f * softTone(hz, t) * std::exp(-t * 6.f); }, 0.004f,
                0.05f);
        }
    }
    wave.finish(0.8f, 0.7f);
    return wave;
}

Wave renderFightMusic() {
    Wave wave(kLoopSeconds);
    Noise noise(0x5eed0010u);
    const int bars = static_cast<int>(kLoopSeconds / kBar);

    for (int beat = 0; beat < bars * 4; ++beat) {
        const float at = beat * kBeat;
        // Kick on every beat: a falling sine, the engine of the loop.
        float phase = 0.f;
        wave.addNote(
            at, 0.3f,
            [&phase](float t) {
                phase += 2.f * kPi * (48.f + 90.f * std::exp(-t * 30.f)) / kSampleRate;
                return 0.9f * std::sin(phase) * std::exp(-t * 9.f);
            },
            0.0005f, 0.03f);
        // Snare on two and four: tuned body plus band-passed noise.
        if (beat % 2 == 1) {
            Biquad snap;
            snap.setBandPass(1900.f, 0.7f);
            wave.addNote(
                at, 0.18f,
                [&](float t) {
                    const float body = std::sin(2.f * kPi * 190.f * t) * std::exp(-t * 30.f);
                    return 0.35f * body + 0.6f * snap.process(noise.next()) * std::exp(-t * 20.f);
                },
                0.0005f, 0.02f);
        }
        // Hats on the off-beats, with a pickup sixteenth at the end of every other bar.
        for (float offset : {kBeat / 2.f, (beat % 8 == 7) ? kBeat * 0.75f : -1.f}) {
            if (offset < 0.f) continue;
            Biquad hiss;
            hiss.setHighPass(7000.f, 0.7f);
            wave.addNote(
                at + offset, 0.05f,
                [&](float t) { return 0.3f * hiss.process(noise.next()) * std::exp(-t * 70.f); }, 0.0005f,
                0.01f);
        }
    }

    // Bass: E minor, one root per bar (E E C D, twice), driving eighths with octave jumps.
    const std::array<int, 4> roots{28, 28, 24, 26};
    constexpr std::array<int, 8> shape{0, 0, 12, 0, 0, 12, 0, 7};
    for (int bar = 0; bar < bars; ++bar) {
        for (int e = 0; e < 8; ++e) {
            const float at = bar * kBar + e * kBeat / 2.f;
            const float hz = midiHz(static_cast<float>(roots[bar % roots.size()] + shape[e]));
            BlepSaw saw;
            Biquad tone;
            wave.addNote(
                at, kBeat / 2.f * 0.9f,
                [&, hz](float t) {
                    // The filter closes over each note: a pluck, not a drone.
                    tone.setLowPass(250.f + 1400.f * std::exp(-t * 18.f), 1.2f);
                    return 0.5f * tone.process(saw.next(hz));
                },
                0.002f, 0.02f);
        }
    }
    wave.finish(1.4f, 0.8f);
    return wave;
}

}  // namespace soundgen
