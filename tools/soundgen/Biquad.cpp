/*
 * Turns a frequency and a q into second-order filter coefficients and runs samples through them.
 * Each setter gets its shared terms from angleFor and hands raw coefficients to set, which divides
 * them by a0. Setters leave the stored samples alone, so retuning between process calls does not
 * restart the filter.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>

#include "Wave.h"

namespace soundgen {
namespace {

struct Angle {
    float cosw, alpha;
};

Angle angleFor(float hz, float q) {
    // Keep the centre below Nyquist so a sweep that overshoots cannot blow the filter up.
    const float clamped = std::clamp(hz, 10.f, 0.45f * kSampleRate);
    const float w = 2.f * kPi * clamped / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.f * std::max(q, 0.05f))};
}

}  // namespace

void Biquad::setBandPass(float hz, float q) {
    const Angle a = angleFor(hz, q);
    set(a.alpha, 0.f, -a.alpha, 1.f + a.alpha, -2.f * a.cosw, 1.f - a.alpha);
}

void Biquad::setLowPass(float hz, float q) {
    const Angle a = angleFor(hz, q);
    // Makes the gain at 0 Hz exactly 1: the b terms sum to 4k, the a terms to 2 - 2cosw.
    const float k = (1.f - a.cosw) * 0.5f;
    set(k, 2.f * k, k, 1.f + a.alpha, -2.f * a.cosw, 1.f - a.alpha);
}

void Biquad::setHighPass(float hz, float q) {
    const Angle a = angleFor(hz, q);
    const float k = (1.f + a.cosw) * 0.5f;
    set(k, -2.f * k, k, 1.f + a.alpha, -2.f * a.cosw, 1.f - a.alpha);
}

void Biquad::set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // Older values move first, or x1_ would be lost.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}  // namespace soundgen
