#include "anim/BoneAttachment.h"

#include "anim/AnimSystem.h"
#include "anim/Rig.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine::anim {

void BoneAttachment::onLoaded() {
    if (auto* system = world().system<AnimSystem>()) system->track(*this);
}

void BoneAttachment::onEnable() {
    // Switched on between two animation steps: on the bone at once, not
    // where the object was left when it last rode it.
    place();
}

AnimatorComponent* BoneAttachment::source() {
    if (AnimatorComponent* a = animator.get()) return a;
    // The nearest ancestor's first animator. Components are only ever added after the others, so
    // the one found stays its object's first while it lives: on reaching that object the walk
    // can stop without asking it again.
    AnimatorComponent* known = found_.get();
    const GameObject* knownOn = known ? &known->gameObject() : nullptr;
    for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o == knownOn) return known;
        if (auto* a = o->getComponent<AnimatorComponent>()) {
            found_ = a;
            return a;
        }
    }
    return nullptr;
}

void BoneAttachment::place() {
    if (boneIndex_ < 0 || resolvedBone_ != bone) {
        const bool changed = resolvedBone_ != bone;
        resolvedBone_ = bone;
        boneIndex_ = skeleton().find(bone);
        if (boneIndex_ == kNoBone && changed)
            logf(LogLevel::Error, "anim", "%s: BoneAttachment.bone '%s' is no bone of the rig",
                 gameObject().path().c_str(), bone.c_str());
    }
    AnimatorComponent* a = source();
    if (!a || boneIndex_ < 0) return;
    GameObject& body = a->gameObject();
    const Bone& rest = skeleton()[static_cast<std::size_t>(boneIndex_)];
    const BoneFrame bone = a->boneFrame(static_cast<std::size_t>(boneIndex_));
    // In the body's own space: the rig turned to face the object's way and scaled as drawn.
    const Quat turn = rigToObjectRotation();
    const Vec3 local = bone.joint + bone.rotation * (rest.direction * (rest.length * along) + offset);
    const Vec3 position = turn * (local * modelScale);
    if (this->rotation != turnedBy_) {
        turnedBy_ = this->rotation;
        turn_ = boneRotation(this->rotation);
        turned_ = turnedBy_ != Vec3(0.f);
    }
    // Unturned (a volume on a fist), the product with the identity is left out.
    const Quat onBone = turn * bone.rotation;
    const Quat rotation = glm::normalize(turned_ ? onBone * turn_ : onBone);
    GameObject& self = gameObject();
    if (self.parent() == &body) {
        // A child of the body (a trigger volume): its local pose is the bone's, no world maths.
        self.localPosition = position;
        self.localRotation = rotation;
        return;
    }
    self.setPosition(Vec3(body.localToWorld() * glm::vec4(position, 1.f)));
    self.setRotation(glm::normalize(body.rotation() * rotation));
}

void BoneAttachment::reflect(TypeBuilder<BoneAttachment>& t) {
    t.field("animator", &BoneAttachment::animator);
    t.field("bone", &BoneAttachment::bone);
    t.field("along", &BoneAttachment::along);
    t.field("offset", &BoneAttachment::offset);
    t.field("rotation", &BoneAttachment::rotation);
    t.field("modelScale", &BoneAttachment::modelScale);
}

}  // namespace engine::anim
