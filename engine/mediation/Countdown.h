// A delay measured in update() time only, so ad loads finish on the same frame on every run.
#pragma once

namespace engine::mediation {

class Countdown {
  public:
    void start(float seconds) {
        remaining_ = seconds;
        running_ = true;
    }
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // True exactly once: on the advance that runs the delay out.
    bool advance(float dt) {
        if (!running_) return false;
        remaining_ -= dt;
        if (!reached(0, remaining_)) return false;
        running_ = false;
        return true;
    }

    // Whether a timer summed frame by frame has got to its limit. The tolerance keeps a 0.5 s
    // delay at 30 frames of 1/60 s despite float rounding.
    static bool reached(float elapsed, float limit) { return elapsed + kTolerance >= limit; }

  private:
    static constexpr float kTolerance = 1e-4f;
    float remaining_ = 0;
    bool running_ = false;
};

}  // namespace engine::mediation
