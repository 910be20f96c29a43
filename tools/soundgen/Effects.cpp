#include "Effects.h"

#include "Biquad.h"
#include "BlepSaw.h"
#include "Noise.h"

namespace soundgen {

Wave renderPunch() {
    Wave wave(0.15f);
    // Body: a sine dropping fast from a knock to a low thud; the phase is integrated so the sweep
    // stays smooth.
    float phase = 0.f;
    wave.addNote(
        0.f, 0.15f,
        [&](float t) {
            const float hz = 45.f + 140.f * std::exp(-t * 40.f);
            phase += 2.f * kPi * hz / kSampleRate;
            return std::sin(phase) * std::exp(-t * 22.f);
        },
        0.0005f, 0.02f);
    // Impact: a short band of noise, the slap of the hit.
    Noise noise(0x5eed0001u);
    Biquad slap;
    slap.setBandPass(1400.f, 0.9f);
    wave.addNote(
        0.f, 0.06f, [&](float t) { return 0.8f * slap.process(noise.next()) * std::exp(-t * 70.f); }, 0.0005f,
        0.01f);
    wave.finish(2.2f);
    return wave;
}

Wave renderCry() {
    Wave wave(0.8f);
    BlepSaw glottis;
    Noise breath(0x5eed0002u);
    // "Ah" formants, gliding slightly toward "aw" as the voice falls away.
    Biquad f1, f2, f3;
    wave.addNote(
        0.f, 0.8f,
        [&](float t) {
            const float u = t / 0.8f;
            const float vibrato = 1.f + 0.012f * std::sin(2.f * kPi * 6.f * t) * u;
            const float hz = (520.f - 250.f * u * u * 0.6f - 140.f * u) * vibrato;
            f1.setBandPass(820.f - 160.f * u, 6.f);
            f2.setBandPass(1200.f - 220.f * u, 8.f);
            f3.setBandPass(2800.f, 12.f);
            const float source = glottis.next(hz) + 0.15f * breath.next();
            const float voice = f1.process(source) + 0.5f * f2.process(source) + 0.18f * f3.process(source);
            const float swell = std::min(1.f, t / 0.05f) * (1.f - 0.55f * u);
            return voice * swell;
        },
        0.01f, 0.12f);
    wave.finish(1.3f);
    return wave;
}

Wave renderClick() {
    Wave wave(0.04f);
    Noise noise(0x5eed0003u);
    wave.addNote(
        0.f, 0.04f,
        [&](float t) {
            const float tick = std::sin(2.f * kPi * 2100.f * t) * std::exp(-t * 160.f);
            return tick + 0.25f * noise.next() * std::exp(-t * 400.f);
        },
        0.0003f, 0.004f);
    wave.finish(1.f, 0.8f);
    return wave;
}

Wave renderCoin() {
    Wave wave(0.55f);
    // Two bright partial-rich tones a fourth apart: the rise reads as "gained".
    const auto chime = [](float hz, float decay) {
        return [hz, decay](float t) {
            const float w = 2.f * kPi * hz * t;
            return (std::sin(w) + 0.35f * std::sin(2.f * w) + 0.12f * std::sin(3.f * w)) *
                   std::exp(-t * decay);
        };
    };
    wave.addNote(0.f, 0.09f, chime(midiHz(83), 12.f), 0.001f, 0.01f);   // B5
    wave.addNote(0.08f, 0.47f, chime(midiHz(88), 7.f), 0.001f, 0.05f);  // E6
    wave.finish(1.f, 0.8f);
    return wave;
}

Wave renderWhoosh() {
    Wave wave(0.32f);
    Noise noise(0x5eed0004u);
    Biquad band;
    wave.addNote(
        0.f, 0.32f,
        [&](float t) {
            const float u = t / 0.32f;
            // The band rises then falls as the fist passes the ear.
            band.setBandPass(350.f + 1900.f * std::sin(kPi * u) * std::sin(kPi * u), 2.5f);
            const float swell = std::sin(kPi * std::pow(u, 0.7f));
            return band.process(noise.next()) * swell * swell;
        },
        0.005f, 0.03f);
    wave.finish(1.2f, 0.7f);
    return wave;
}

}  // namespace soundgen
