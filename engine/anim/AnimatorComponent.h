// The animator on an animated body: plays the controller asset its `controller` field names (loaded and
// shared through the AnimSystem) and is driven by game code through its parameters. The system
// advances it every frame and turns its clip events into named messages to this object.
#pragma once

#include <string>
#include <string_view>

#include "anim/Animator.h"
#include "anim/Rig.h"
#include "core/Component.h"
#include "reflect/Registry.h"

namespace engine::anim {

class AnimSystem;

// Registered as "Animator" (the name scenes and game code use); the runtime it wraps is
// anim::Animator.
class AnimatorComponent : public Component {
  public:
    std::string controller;  // asset name: <content>/anim/<controller>.json
    float speed = 1.f;       // multiplies scaled frame time

    void onLoaded() override;

    // Without a usable controller these do nothing (the load failure was logged once).
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    // See Animator::setStateWeight.
    void setStateWeight(std::string_view state, float scale);
    bool getBool(std::string_view name) const;
    // Empty without a controller.
    std::string_view currentState() const;
    const Pose& pose() const { return animator_.pose(); }
    // Where a bone of the current pose is (boneFrame in Rig.h), remembered between the bone
    // attachments on this body and from one frame to the next.
    BoneFrame boneFrame(std::size_t bone) const { return frames_.frame(animator_.pose(), bone); }
    const Animator& animator() const { return animator_; }

    static void reflect(TypeBuilder<AnimatorComponent>& t);

  private:
    friend class AnimSystem;
    // Resolves `controller` again when it names a different asset than the one playing (a scene
    // value, or a console `set`). Returns whether a controller is playing.
    bool bindIfChanged();
    bool bindIfChanged(AnimSystem* system);
    std::string stateName() const { return std::string(currentState()); }

    Animator animator_;
    mutable BoneFrameCache frames_;
    std::string boundName_;
    bool bound_ = false;
    bool warnedNoSystem_ = false;
    bool tracked_ = false;
};

// Registers "Animator". Safe to call more than once.
void registerAnimTypes();

}  // namespace engine::anim
