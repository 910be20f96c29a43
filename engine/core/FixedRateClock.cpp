#include "core/FixedRateClock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A display interval that is a whole number of frames (1/30 s against 1/60 s) reads back a hair
// short in floating point; within this fraction of a frame it counts as the whole frame, so a
// 30 Hz display runs 2, 2, 2 frames and not 1, 2, 2, 2, 1.
constexpr double kFrameSlack = 1e-6;

}  // namespace

FixedRateClock::FixedRateClock(double step, int maxFrames)
    : step_(step > 0.0 ? step : 1.0 / 60.0), maxFrames_(std::max(1, maxFrames)) {}

void FixedRateClock::setStep(double step) {
    if (step > 0.0) step_ = step;
}

void FixedRateClock::setSpeed(double speed) {
    if (std::isfinite(speed) && speed > 0.0) speed_ = speed;
}

void FixedRateClock::hold(int frames, double slowSeconds, double slowSpeed) {
    if (frames > 0) holdLeft_ = std::max(holdLeft_, frames * step_ / speed_);
    if (std::isfinite(slowSeconds) && slowSeconds > 0.0 && std::isfinite(slowSpeed) && slowSpeed > 0.0) {
        slowLeft_ = std::max(slowLeft_, slowSeconds);
        slowSpeed_ = std::min(slowSpeed, 1.0);
    }
}

int FixedRateClock::advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) {
        // Within a frame's slack of the end the hold is over: a held picture is whole frames.
        const double held = std::min(seconds, holdLeft_);
        holdLeft_ = holdLeft_ - held < kFrameSlack * step_ ? 0.0 : holdLeft_ - held;
        seconds -= held;
        const double slowed = holdLeft_ > 0.0 ? 0.0 : std::min(seconds, slowLeft_);
        slowLeft_ = slowLeft_ - slowed < kFrameSlack * step_ ? 0.0 : slowLeft_ - slowed;
        carried_ += (slowed * slowSpeed_ + (seconds - slowed)) * speed_;
    }
    const double due = std::floor(carried_ / step_ + kFrameSlack);
    if (due >= maxFrames_) {
        carried_ = 0.0;
        return maxFrames_;
    }
    const int frames = static_cast<int>(due);
    carried_ = std::max(0.0, carried_ - frames * step_);
    return frames;
}

}  // namespace engine
