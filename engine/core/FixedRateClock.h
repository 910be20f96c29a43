// Real time in, whole frames of one fixed length out. A front end feeds it the time each displayed
// frame took and runs as many world frames of exactly `step()` seconds as that adds up to, so the
// world plays out the same whatever the display's rate: a 30 Hz display runs two frames per
// picture, a 144 Hz one runs none on some pictures and draws the same state again.
//
//   FixedRateClock clock(1.0 / 60.0);
//   for (;;) {                                    // once per displayed frame
//       for (int n = clock.advance(elapsed); n > 0; --n) world.frame(clock.step());
//       draw();
//   }
#pragma once

namespace engine {

class FixedRateClock {
  public:
    // At most `maxFrames` world frames per call: after a stall (a breakpoint, a dragged window) the
    // time beyond them is dropped rather than caught up, so a slow frame never spirals.
    static constexpr int kDefaultMaxFrames = 5;

    explicit FixedRateClock(double step = 1.0 / 60.0, int maxFrames = kDefaultMaxFrames);

    // A new frame length; the time carried over is kept.
    void setStep(double step);
    double step() const { return step_; }
    int maxFrames() const { return maxFrames_; }

    // How fast the world runs against real time (1 = as fast; 0.5 = a world second takes two real
    // ones): a player who needs more time to react gets it, while every frame stays `step()` long,
    // so what happens in a frame, and every replay, is the same at any speed. Not above 0: kept.
    void setSpeed(double speed);
    double speed() const { return speed_; }

    // Hit-stop: the next `frames` frames' worth of real time runs no world frame (the picture holds
    // still); then for `slowSeconds` of real time the world runs at `slowSpeed` of its speed. A
    // request while one is under way keeps the longer of each. Every world frame stays `step()`
    // long, so nothing that happens in world time changes and a replay is the same.
    void hold(int frames, double slowSeconds = 0.0, double slowSpeed = 1.0);
    bool holding() const { return holdLeft_ > 0.0 || slowLeft_ > 0.0; }

    // Adds `seconds` of real time (negative counts as 0) and returns the whole frames now due.
    int advance(double seconds);
    // The time carried into the next frame, as a fraction of a frame (0 to below 1): for drawing
    // between two world states.
    double alpha() const { return carried_ / step_; }
    // Forgets the time carried over (a new session, a resumed window).
    void reset() { carried_ = 0.0; }

  private:
    double step_;
    int maxFrames_;
    double speed_ = 1.0;
    double carried_ = 0.0;
    double holdLeft_ = 0.0;  // real seconds still held still
    double slowLeft_ = 0.0;  // real seconds still slowed
    double slowSpeed_ = 1.0;
};

}  // namespace engine
