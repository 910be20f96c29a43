// A sawtooth with its jump smoothed (poly-BLEP), so bright voices do not fold harsh aliases back
// into the audible range.
#pragma once

#include "Wave.h"

namespace soundgen {

class BlepSaw {
  public:
    // One sample at `hz`, in [-1, 1].
    float next(float hz) {
        const float dt = hz / kSampleRate;
        float y = 2.f * phase_ - 1.f;
        if (phase_ < dt) {
            const float t = phase_ / dt;
            y -= t + t - t * t - 1.f;
        } else if (phase_ > 1.f - dt) {
            const float t = (phase_ - 1.f) / dt;
            y -= t * t + t + t + 1.f;
        }
        phase_ += dt;
        if (phase_ >= 1.f) phase_ -= 1.f;
        return y;
    }

  private:
    float phase_ = 0.f;
};

}  // namespace soundgen
