// A controller asset: the parameters its owner's code drives, the clips, the states that play
// them and the transitions between states. Loaded once (ControllerLoader) and shared, read-only,
// by every Animator that uses it. Everything is resolved to indexes at load time so the runtime
// never looks anything up by string except the public parameter setters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimClip.h"

namespace engine::anim {

enum class ParamType { Trigger, Bool };

struct ParameterDef {
    std::string name;
    ParamType type = ParamType::Bool;
    bool defaultValue = false;
};

struct AnimState {
    std::string name;
    int clip = 0;
    float speed = 1.0f;
};

// Holds when the parameter's value equals `equals` (a trigger condition is "trigger set").
struct Condition {
    int parameter = 0;
    bool equals = true;
};

struct Transition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;
    std::vector<int> except;  // states an "any" transition does not leave
    int to = 0;
    std::vector<Condition> conditions;
    float exitTime = -1.0f;  // normalised state time (1 = end of the clip); negative: none
    float crossfade = 0.0f;  // seconds
    // Above 0: one of a choice. Of the weighted transitions ready at once, the animator picks one
    // at random in proportion to their weights (its own seeded stream, so replays repeat it).
    float weight = 0.0f;

    bool hasExitTime() const { return exitTime >= 0.0f; }
};

class AnimController {
  public:
    std::string sourceName;  // the file it came from, for messages
    std::vector<ParameterDef> parameters;
    std::vector<AnimClip> clips;
    std::vector<AnimState> states;
    std::vector<Transition> transitions;  // evaluated in this order
    int entryState = 0;

    // -1 when absent. Compares views, so calling these never allocates.
    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
    int clipIndex(std::string_view name) const;
};

}  // namespace engine::anim
