// One animated body's runtime: parameter values, the current state and its clock, the
// crossfade from the previous pose, and the blended pose the renderer draws.
//
// Rules the game relies on:
// - A trigger stays set until a transition that waits for it fires (or resetTrigger clears it).
// - Transitions are tried in the file's order. One with conditions fires as soon as they hold; one
//   with an exit time fires when the state's normalised time reaches it (and its conditions hold).
//   Normalised time counts loops (2 = the end of a looping clip's second pass). An "any"
//   transition never re-enters the state it would leave.
// - update(0) changes nothing. A long update is cut at every exit time reached, so a state's
//   events, its transition and the next state's events all arrive in order.
// - Each event fires once per pass of its clip when its time is passed; an event at time 0 fires
//   when the state is entered (and at every loop restart). An event marked evenIfCut that the pass
//   has not reached fires when the state is left early.
// - Weighted transitions ready at once form a choice: one is picked by weight from the animator's
//   own random stream (seeded with setSeed; the same seed gives the same picks). Each state's
//   share of a choice can be scaled per animator (setStateWeight): one controller, many styles.
// Nothing here allocates after construction.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "anim/AnimController.h"
#include "anim/EventSink.h"
#include "anim/Pose.h"

namespace engine::anim {

class Animator {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimController> controller);

    const AnimController* controller() const { return controller_.get(); }

    // Back to the entry state with every parameter at its default.
    void reset();

    // -1 when the controller has no such parameter. Game code names its parameters every frame:
    // a small table remembers where each name was found, checked with one comparison.
    int parameterIndex(std::string_view name) const;
    bool hasParameter(std::string_view name) const { return parameterIndex(name) >= 0; }

    // Unknown names and indexes, or the wrong kind of parameter, are logged and ignored.
    void setTrigger(std::string_view name);
    void setTrigger(int index);
    void resetTrigger(std::string_view name);
    void resetTrigger(int index);
    void setBool(std::string_view name, bool value);
    void setBool(int index, bool value);
    // For a trigger: whether it is set. False for unknown parameters.
    bool getBool(std::string_view name) const;
    bool getBool(int index) const;

    // Empty without a controller.
    std::string_view currentState() const;
    int currentStateIndex() const { return state_; }
    // Time in the current state over its clip's length, counting loops.
    float normalizedTime() const;
    bool inCrossfade() const { return fadeDuration_ > 0.0f && fadeElapsed_ < fadeDuration_; }

    void update(float dt, EventSink& sink);
    // Mixed first (splitmix64), so that near seeds do not make near first picks.
    void setSeed(std::uint64_t seed) {
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        random_ = z ? z : 0x9E3779B97F4A7C15ull;
    }

    // Scales the weight of every weighted transition into `state` (1 by default; 0 leaves it out of
    // every choice). Kept through reset(): it is how this animator plays, not a parameter. Returns
    // false, logging it, for an unknown state or a negative scale.
    bool setStateWeight(std::string_view state, float scale);
    float stateWeight(int index) const {
        return index >= 0 && index < static_cast<int>(stateWeights_.size()) ? stateWeights_[index] : 1.0f;
    }

    const Pose& pose() const { return pose_; }

  private:
    float weightOf(const Transition& t) const { return t.weight * stateWeights_[t.to]; }
    void store(int index, bool value) {
        values_[static_cast<std::size_t>(index)] = value;
        if (index < 64) {
            const std::uint64_t bit = std::uint64_t{1} << index;
            bits_ = value ? bits_ | bit : bits_ & ~bit;
        }
    }
    // A transition that may leave one state (its own, or an "any" one that does not skip that
    // state), with what a frame asks of it worked out once.
    struct Leaving {
        const Transition* transition = nullptr;
        // Its conditions as bits, when there are at most 64 parameters.
        std::uint64_t mask = 0, want = 0;
        // Its exit time in the state's clip seconds; -infinity without one (always reached).
        double exitSeconds = 0.0;
    };
    const AnimState& state() const { return controller_->states[state_]; }
    const AnimClip& clip() const { return controller_->clips[state().clip]; }
    Pose sampleCurrent() const;
    Pose blendedPose() const;
    bool setParameter(int index, bool value, bool wantTrigger, const char* what);
    void setByName(std::string_view name, bool value, bool wantTrigger, const char* what);
    bool conditionsHold(const Leaving& l) const {
        return bitConditions_ ? (bits_ & l.mask) == l.want : conditionsHoldOneByOne(*l.transition);
    }
    bool conditionsHoldOneByOne(const Transition& t) const;
    // It may leave by l now: its conditions hold, its exit time is reached.
    bool ready(const Leaving& l) const;
    // The earliest exit time (clip seconds) among transitions that could fire after `from`, or +inf.
    double nextExitSeconds(double from) const;
    // Fires ready transitions (bounded chain); returns whether any fired.
    bool fireReadyTransitions(EventSink& sink, int& budget);
    const Transition* pickWeighted(float total);
    void enterState(int index, float crossfade, EventSink& sink);
    void deliverEvents(double from, double to, EventSink& sink) const;

    std::shared_ptr<const AnimController> controller_;
    std::vector<std::uint8_t> values_;              // one per parameter, sized once
    std::vector<float> stateWeights_;               // one per state, sized once
    bool bitConditions_ = false;                    // at most 64 parameters: Leaving's masks hold
    std::uint64_t bits_ = 0;                        // the parameters' values as bits, the same as values_
    mutable std::array<std::int16_t, 16> found_{};  // parameter index + 1 by a hash of the name
    std::vector<std::vector<Leaving>> leaving_;     // per state, the transitions that may leave it, in order
    int state_ = 0;
    double stateTime_ = 0.0;  // clip seconds since entering the state, not wrapped
    bool entryEventsPending_ = false;
    Pose fadeFrom_;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    Pose pose_;
    std::uint64_t random_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine::anim
