/*
 * Plays one controller as a state machine. The constructor groups the transitions by the state
 * they may leave, and update moves a clock through the current clip, stopping at an exit time that
 * can fire so the next state gets the rest of the step. The parameter setters only store values;
 * the next update acts on them, fires transitions, sends events to the sink and blends the pose
 * last. The state, its clock and the crossfade belong together, so reset and enterState replace
 * them as one.
 */
#include "anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Log.h"

namespace engine::anim {
namespace {

// A badly authored controller (two states whose transitions both hold) must not hang the frame.
constexpr int kMaxTransitionsPerUpdate = 8;
constexpr int kMaxStepsPerUpdate = 32;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimController> controller) : controller_(std::move(controller)) {
    // A controller without states counts as none, so past a null check state() and clip() have a
    // state to index.
    if (controller_ && controller_->states.empty()) controller_.reset();
    if (controller_) {
        values_.resize(controller_->parameters.size());
        // With at most 64 parameters, a transition's conditions are one mask and the values it
        // wants under it, checked against the parameters as bits in one comparison.
        bitConditions_ = controller_->parameters.size() <= 64;
        stateWeights_.assign(controller_->states.size(), 1.0f);
        // Per state, the transitions that may leave it (its own and the "any" ones that neither
        // re-enter it nor except it), in file order: each frame looks at those alone.
        leaving_.resize(controller_->states.size());
        for (const Transition& t : controller_->transitions) {
            Leaving l;
            // Points into the shared controller, which controller_ keeps alive, so copying or
            // moving an Animator leaves it valid.
            l.transition = &t;
            if (bitConditions_) {
                for (const Condition& c : t.conditions) {
                    // Wanting parameter 0 on and parameter 2 off gives mask 101 and want 001 in
                    // binary; the other parameters are masked out.
                    l.mask |= std::uint64_t{1} << c.parameter;
                    if (c.equals) l.want |= std::uint64_t{1} << c.parameter;
                }
            }
            for (std::size_t s = 0; s < leaving_.size(); ++s) {
                const int state = static_cast<int>(s);
                const bool excepted = std::find(t.except.begin(), t.except.end(), state) != t.except.end();
                const bool leaves =
                    t.from == Transition::kAnyState ? t.to != state && !excepted : t.from == state;
                if (!leaves) continue;
                const AnimClip& clip = controller_->clips[controller_->states[s].clip];
                // Worked out per state because the same "any" transition meets clips of different
                // lengths: exit time 0.5 is 1 second into a 2 second clip and 2 seconds into a 4
                // second one.
                l.exitSeconds = t.hasExitTime() ? static_cast<double>(t.exitTime) * clip.length
                                                : -std::numeric_limits<double>::infinity();
                leaving_[s].push_back(l);
            }
        }
    }
    reset();
}

// State weights and the random stream are left alone, so a reset animator goes on with its stream
// rather than repeating its picks.
void Animator::reset() {
    if (!controller_) return;
    bits_ = 0;
    for (std::size_t i = 0; i < values_.size(); ++i)
        store(static_cast<int>(i), controller_->parameters[i].defaultValue);
    state_ = controller_->entryState;
    stateTime_ = 0.0;
    // There is no sink here, so the entry state's time 0 events wait for the next update.
    entryEventsPending_ = true;
    fadeDuration_ = 0.0f;
    fadeElapsed_ = 0.0f;
    pose_ = sampleCurrent();
    fadeFrom_ = pose_;
}

int Animator::parameterIndex(std::string_view name) const {
    // An empty name skips the table, since front() and back() need at least one character.
    if (!controller_ || name.empty()) return controller_ ? controller_->parameterIndex(name) : -1;
    // For "run" this is 3 * 31 + 114 * 7 + 110 = 1001, which modulo 16 is slot 9.
    const std::size_t slot = (name.size() * 31u + static_cast<unsigned char>(name.front()) * 7u +
                              static_cast<unsigned char>(name.back())) %
                             found_.size();
    // Slots start at 0, meaning empty, hence the index is kept plus one. Names sharing a slot
    // overwrite each other; the name comparison below catches that and falls back to the scan.
    const int hint = found_[slot] - 1;
    if (hint >= 0 && controller_->parameters[static_cast<std::size_t>(hint)].name == name) return hint;
    const int index = controller_->parameterIndex(name);
    if (index >= 0) found_[slot] = static_cast<std::int16_t>(index + 1);
    return index;
}

// wantTrigger is the kind the caller expects, so a bool cannot be set through the trigger calls or
// the reverse.
bool Animator::setParameter(int index, bool value, bool wantTrigger, const char* what) {
    if (!controller_ || index < 0 || index >= static_cast<int>(values_.size())) {
        logf(LogLevel::Warning, "anim", "%s: no parameter #%d", what, index);
        return false;
    }
    const ParameterDef& def = controller_->parameters[index];
    if ((def.type == ParamType::Trigger) != wantTrigger) {
        logf(LogLevel::Warning, "anim", "%s: '%s' is a %s", what, def.name.c_str(),
             def.type == ParamType::Trigger ? "trigger" : "bool");
        return false;
    }
    store(index, value);
    return true;
}

void Animator::setTrigger(int index) {
    setParameter(index, true, true, "setTrigger");
}
void Animator::resetTrigger(int index) {
    setParameter(index, false, true, "resetTrigger");
}
void Animator::setBool(int index, bool value) {
    setParameter(index, value, false, "setBool");
}

bool Animator::getBool(int index) const {
    return index >= 0 && index < static_cast<int>(values_.size()) && values_[index] != 0;
}

// The by-name forms log the name itself: an index of -1 would not say which call was wrong.
void Animator::setByName(std::string_view name, bool value, bool wantTrigger, const char* what) {
    const int index = parameterIndex(name);
    // Game code sets its parameters every frame: a known one of the right kind is stored at once.
    if (index >= 0 && (controller_->parameters[index].type == ParamType::Trigger) == wantTrigger) {
        store(index, value);
        return;
    }
    // A missing controller also ends up here, because parameterIndex then gives -1.
    if (index < 0)
        logf(LogLevel::Warning, "anim", "%s: unknown parameter '%.*s'", what, static_cast<int>(name.size()),
             name.data());
    else
        setParameter(index, value, wantTrigger, what);
}

void Animator::setTrigger(std::string_view name) {
    setByName(name, true, true, "setTrigger");
}
void Animator::resetTrigger(std::string_view name) {
    setByName(name, false, true, "resetTrigger");
}
void Animator::setBool(std::string_view name, bool value) {
    setByName(name, value, false, "setBool");
}

bool Animator::getBool(std::string_view name) const {
    return getBool(parameterIndex(name));
}

bool Animator::setStateWeight(std::string_view name, float scale) {
    const int index = controller_ ? controller_->stateIndex(name) : -1;
    // Written as a negated comparison so that NaN is refused along with negative scales.
    if (index < 0 || !(scale >= 0.0f)) {
        logf(LogLevel::Warning, "anim", "setStateWeight: %s '%.*s' (%g)",
             index < 0 ? "unknown state" : "bad weight for", static_cast<int>(name.size()), name.data(),
             static_cast<double>(scale));
        return false;
    }
    stateWeights_[index] = scale;
    return true;
}

std::string_view Animator::currentState() const {
    return controller_ ? std::string_view(state().name) : std::string_view();
}

float Animator::normalizedTime() const {
    return controller_ ? static_cast<float>(stateTime_ / clip().length) : 0.0f;
}

Pose Animator::sampleCurrent() const {
    const AnimClip& c = clip();
    // A looping clip wraps, so 2.5 seconds into a 1 second clip samples 0.5; any other clip holds
    // its last moment.
    const double t = c.loop ? std::fmod(stateTime_, static_cast<double>(c.length))
                            : std::min(stateTime_, static_cast<double>(c.length));
    return c.sample(static_cast<float>(t));
}

Pose Animator::blendedPose() const {
    // Also keeps the division below from seeing a zero fadeDuration_.
    if (!inCrossfade()) return sampleCurrent();
    return blendPoses(fadeFrom_, sampleCurrent(), fadeElapsed_ / fadeDuration_);
}

// The fallback for controllers with more than 64 parameters, where a condition may have no bit in
// the mask.
bool Animator::conditionsHoldOneByOne(const Transition& t) const {
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [this](const Condition& c) { return (values_[c.parameter] != 0) == c.equals; });
}

bool Animator::ready(const Leaving& l) const {
    return conditionsHold(l) && !(stateTime_ < l.exitSeconds);
}

// Strictly later than from: an exit time already reached was tried by fireReadyTransitions, and
// counting it again would give a step of no length.
double Animator::nextExitSeconds(double from) const {
    double best = std::numeric_limits<double>::infinity();
    for (const Leaving& l : leaving_[state_]) {
        // Without an exit time it is never later than `from`.
        if (l.exitSeconds > from && conditionsHold(l)) best = std::min(best, l.exitSeconds);
    }
    return best;
}

// Scans in file order. Ready weighted transitions add up until the first ready unweighted one,
// which ends the scan and fires only if no weight came before it. With weights 1 and 3 ahead of an
// unweighted transition, all ready, the choice is made between the first two. If their states are
// scaled to 0, the sum stays 0 and the unweighted one fires.
bool Animator::fireReadyTransitions(EventSink& sink, int& budget) {
    bool fired = false;
    while (budget > 0) {
        const Transition* next = nullptr;
        float weights = 0.0f;
        for (const Leaving& l : leaving_[state_]) {
            if (!ready(l)) continue;
            const Transition& t = *l.transition;
            if (t.weight > 0.0f) {
                weights += weightOf(t);
                continue;
            }
            if (weights == 0.0f) next = &t;
            break;
        }
        if (!next && weights > 0.0f) next = pickWeighted(weights);
        if (!next) break;
        // Consuming before entering keeps the next state's own transitions from seeing the trigger.
        for (const Condition& c : next->conditions) {
            // Only the triggers of the transition that fires are cleared; those of the ones passed
            // over stay set.
            if (controller_->parameters[c.parameter].type == ParamType::Trigger) store(c.parameter, false);
        }
        enterState(next->to, next->crossfade, sink);
        --budget;
        fired = true;
    }
    return fired;
}

// An xorshift step. Zero would stay zero forever, which is why setSeed never stores it.
const Transition* Animator::pickWeighted(float total) {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 7;
    random_ ^= random_ << 17;
    // The top 24 bits fit a float exactly, giving a fraction from 0 up to but not including 1.
    // With weights 1 and 3, a roll of 2.5 passes the first, becomes 1.5 and lands in the second.
    float roll = static_cast<float>(random_ >> 40) / static_cast<float>(1ull << 24) * total;
    const Transition* last = nullptr;
    for (const Leaving& l : leaving_[state_]) {
        const Transition& t = *l.transition;
        const float w = t.weight > 0.0f ? weightOf(t) : 0.0f;
        if (w <= 0.0f || !ready(l)) continue;
        last = &t;
        if (roll < w) return &t;
        roll -= w;
    }
    // Rounding in the subtractions can leave the roll just past the end; the last candidate then
    // takes it.
    return last;
}

void Animator::enterState(int index, float crossfade, EventSink& sink) {
    // What the state left early has switched on, it switches off now.
    const double passStart =
        clip().loop && clip().length > 0.f ? std::floor(stateTime_ / clip().length) * clip().length : 0.0;
    for (const ClipEvent& e : clip().events) {
        if (e.evenIfCut && passStart + e.time > stateTime_) sink.onAnimEvent(e.name);
    }
    // Must be taken before state_ and the fade fields change. Leaving in the middle of a fade then
    // starts the new one from the blend on show, without a jump.
    fadeFrom_ = blendedPose();
    fadeDuration_ = crossfade;
    fadeElapsed_ = 0.0f;
    state_ = index;
    stateTime_ = 0.0;
    entryEventsPending_ = false;
    // deliverEvents leaves out the start of its span, so events at time 0 have to be sent here.
    for (const ClipEvent& e : clip().events) {
        if (e.time <= 0.0f) sink.onAnimEvent(e.name);
    }
}

// Covers times after from, up to and including to, so spans laid end to end send an event on their
// border once.
void Animator::deliverEvents(double from, double to, EventSink& sink) const {
    const AnimClip& c = clip();
    if (c.events.empty() || to <= from) return;
    if (!c.loop) {
        for (const ClipEvent& e : c.events) {
            if (e.time > from && e.time <= to) sink.onAnimEvent(e.name);
        }
        return;
    }
    const double length = c.length;
    // From 3.5 to 4.5 in a 2 second loop, pass 1 sends an event at 1.8 (3.8 in all) and pass 2
    // sends one at 0 (4.0).
    for (double pass = std::floor(from / length); pass * length <= to; pass += 1.0) {
        for (const ClipEvent& e : c.events) {
            const double at = pass * length + e.time;
            if (at > from && at <= to) sink.onAnimEvent(e.name);
        }
    }
}

void Animator::update(float dt, EventSink& sink) {
    // Paused game time (or a nonsense step) leaves everything exactly as it was.
    if (!controller_ || !(dt > 0.0f)) return;
    if (entryEventsPending_) {
        entryEventsPending_ = false;
        for (const ClipEvent& e : clip().events) {
            if (e.time <= 0.0f) sink.onAnimEvent(e.name);
        }
    }
    // Shared by every call below, so it bounds the transitions of the whole update and not of one
    // step.
    int budget = kMaxTransitionsPerUpdate;
    // Parameters set since the last update act before any time passes.
    fireReadyTransitions(sink, budget);
    double remaining = dt;
    for (int step = 0; step < kMaxStepsPerUpdate && remaining > 0.0; ++step) {
        const double speed = state().speed;
        double used = remaining;
        // At speed 0 or below the clip's clock stands still, but the crossfade still runs and
        // transitions are still tried.
        if (speed > 0.0) {
            const double target = stateTime_ + remaining * speed;
            const double exitAt = nextExitSeconds(stateTime_);
            const double reached = std::min(target, exitAt);
            deliverEvents(stateTime_, reached, sink);
            // Landing exactly on the exit time (not a float sum near it) is what makes it fire.
            if (exitAt <= target) used = (exitAt - stateTime_) / speed;
            stateTime_ = reached;
        }
        // The fade runs in update seconds, unaffected by the state's speed.
        fadeElapsed_ = std::min(fadeDuration_, fadeElapsed_ + static_cast<float>(used));
        remaining -= used;
        if (!fireReadyTransitions(sink, budget) || speed <= 0.0) break;
    }
    pose_ = blendedPose();
}

}  // namespace engine::anim
