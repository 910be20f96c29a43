/*
 * Ties an Animator to the asset named by the component's controller field. The setters first
 * compare that field with the name last bound and rebuild the animator if it changed, so a value
 * goes to the new controller; the getters read whatever is bound. AnimSystem makes the same check
 * before it advances the component.
 */
#include "anim/AnimatorComponent.h"

#include "anim/AnimSystem.h"
#include "anim/BoneAttachment.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/World.h"

namespace engine::anim {

void AnimatorComponent::onLoaded() {
    // Bound now rather than on the first animated frame, so a start() that sets a trigger finds
    // the controller's parameters.
    bindIfChanged();
    if (auto* system = world().system<AnimSystem>()) system->track(*this);
}

bool AnimatorComponent::bindIfChanged() {
    // Tested here as well, so the world is searched for its system only when a new binding is
    // needed.
    if (bound_ && boundName_ == controller) return animator_.controller() != nullptr;
    return bindIfChanged(world().system<AnimSystem>());
}

bool AnimatorComponent::bindIfChanged(AnimSystem* system) {
    if (bound_ && boundName_ == controller) return animator_.controller() != nullptr;
    // Recorded before loading, so a controller that fails to load is not asked for again until the
    // name changes.
    bound_ = true;
    boundName_ = controller;
    std::shared_ptr<const AnimController> asset;
    if (!controller.empty() && system) asset = system->controller(controller);
    if (!controller.empty() && !system && !warnedNoSystem_) {
        warnedNoSystem_ = true;
        logf(LogLevel::Warning, "anim", "Animator on %s: the world has no animation system",
             gameObject().name().c_str());
    }
    // Replaces the whole runtime: parameters, state weights and the current state start afresh.
    animator_ = Animator(std::move(asset));
    // Its choices come from the one seeded stream, drawn in load order: a replay repeats them.
    animator_.setSeed(Random::next());
    return animator_.controller() != nullptr;
}

void AnimatorComponent::setTrigger(std::string_view name) {
    if (bindIfChanged()) animator_.setTrigger(name);
}

void AnimatorComponent::resetTrigger(std::string_view name) {
    if (bindIfChanged()) animator_.resetTrigger(name);
}

void AnimatorComponent::setBool(std::string_view name, bool value) {
    if (bindIfChanged()) animator_.setBool(name, value);
}

void AnimatorComponent::setStateWeight(std::string_view state, float scale) {
    if (bindIfChanged()) animator_.setStateWeight(state, scale);
}

bool AnimatorComponent::getBool(std::string_view name) const {
    return animator_.getBool(name);
}

std::string_view AnimatorComponent::currentState() const {
    return animator_.currentState();
}

void AnimatorComponent::reflect(TypeBuilder<AnimatorComponent>& t) {
    t.field("controller", &AnimatorComponent::controller);
    t.field("speed", &AnimatorComponent::speed);
    t.readOnly("state", &AnimatorComponent::stateName);
}

void registerAnimTypes() {
    // Makes repeated calls harmless: once the first type is registered, both are left as they are.
    if (typeInfoSlot<AnimatorComponent>()) return;
    Registry::get().add<AnimatorComponent>("Animator");
    Registry::get().add<BoneAttachment>("BoneAttachment");
}

}  // namespace engine::anim
