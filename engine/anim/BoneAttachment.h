// Keeps its object on a named bone of an animator's pose: a trigger volume on a hand, a prop held.
// The animation system places every attachment right after it has advanced the animators, so the
// physics steps of the next frame see the volume where the drawn bone is.
#pragma once

#include <string>

#include "anim/AnimatorComponent.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "reflect/Registry.h"

namespace engine::anim {

class BoneAttachment : public Component {
  public:
    // The animator whose pose is followed; empty: the nearest ancestor's.
    Ref<AnimatorComponent> animator;
    std::string bone;  // a bone name of the rig (Skeleton.h), resolved to its index once
    // Where along the bone: 0 at its joint, 1 at its tip.
    float along = 1.f;
    Vec3 offset{0.f};        // metres in the bone's own axes, added to that point
    Vec3 rotation{0.f};      // Euler degrees after the bone's own rotation
    float modelScale = 1.f;  // the drawn model's scale (a SkinnedModel's height)

    void onLoaded() override;
    void onEnable() override;

    // Moves the object onto the bone of the animator's current pose. Does nothing without an
    // animator or with an unknown bone (logged once when loaded).
    void place();

    static void reflect(TypeBuilder<BoneAttachment>& t);

  private:
    AnimatorComponent* source();
    // The ancestor's animator the last search found. Weak, and checked on every use against the
    // objects above this one, so a parent changed or an animator destroyed is searched for again.
    Ref<AnimatorComponent> found_;
    int boneIndex_ = -1;
    std::string resolvedBone_;
    // The extra rotation as a quaternion, made again only when `rotation` changes.
    Vec3 turnedBy_{0.f};
    Quat turn_{1.f, 0.f, 0.f, 0.f};
    bool turned_ = false;  // turn_ is other than the identity
};

}  // namespace engine::anim
