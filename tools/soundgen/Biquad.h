// Second-order filter used for the vowel formants, the swing sweep and the drum noise shaping.
// Coefficients may be changed while running, which is how the sweeps glide.
#pragma once

namespace soundgen {

class Biquad {
  public:
    // Band-pass with a peak gain of 1 at the centre.
    void setBandPass(float hz, float q);
    void setLowPass(float hz, float q);
    void setHighPass(float hz, float q);

    float process(float x);

  private:
    void set(float b0, float b1, float b2, float a0, float a1, float a2);

    float b0_ = 1.f, b1_ = 0.f, b2_ = 0.f, a1_ = 0.f, a2_ = 0.f;
    float x1_ = 0.f, x2_ = 0.f, y1_ = 0.f, y2_ = 0.f;
};

}  // namespace soundgen
