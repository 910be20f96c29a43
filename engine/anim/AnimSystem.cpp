#include "anim/AnimSystem.h"

#include <array>
#include <utility>

#include "anim/AnimatorComponent.h"
#include "anim/BoneAttachment.h"
#include "anim/ControllerLoader.h"
#include "anim/Skeleton.h"
#include "core/ContentName.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/World.h"

namespace engine::anim {
namespace {

// Holds one update's events so that no game code runs while the animator is mid-update. The
// names point into the shared controller, which outlives the frame. Only the first `count` are
// ever read, so the slots are left unset until an event fills them (most frames have none).
struct EventBuffer : EventSink {
    struct Name {
        const char* data;
        std::size_t size;
    };
    std::array<Name, AnimSystem::kMaxEventsPerUpdate> names;
    int count = 0;
    int dropped = 0;

    void onAnimEvent(std::string_view name) override {
        if (count < static_cast<int>(names.size()))
            names[count++] = {name.data(), name.size()};
        else
            ++dropped;
    }
    std::string_view name(int i) const { return {names[i].data, names[i].size}; }
};

constexpr std::size_t kExpectedAnimators = 64;

AnimatorComponent* resolveAnimator(Handle h) {
    return static_cast<AnimatorComponent*>(HandleTable::resolve(h));
}

BoneAttachment* resolveAttachment(Handle h) {
    return static_cast<BoneAttachment*>(HandleTable::resolve(h));
}

}  // namespace

AnimSystem::AnimSystem(World& world) : world_(world) {
    animators_.reserve(kExpectedAnimators);
    attachments_.reserve(kExpectedAnimators);
}

void AnimSystem::track(BoneAttachment& attachment) {
    attachments_.push_back(attachment.handle());
}

void AnimSystem::track(AnimatorComponent& animator) {
    if (animator.tracked_) return;
    animator.tracked_ = true;
    animators_.push_back(animator.handle());
}

std::shared_ptr<const AnimController> AnimSystem::controller(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    ControllerLoadResult result;
    if (skeleton().empty()) {
        Skeleton rig;
        std::string error;
        if (loadSkeletonFile(contentDir_ + "/anim/skeleton.json", rig, error))
            useSkeleton(std::move(rig));
        else
            logf(LogLevel::Error, "anim", "no rig: %s", error.c_str());
    }
    if (checkContentName("animation controller", name, result.error))
        result = loadControllerFile(contentDir_ + "/anim/" + std::string(name) + ".json");
    if (!result.ok())
        logf(LogLevel::Error, "anim", "controller '%.*s' not loaded: %s", static_cast<int>(name.size()),
             name.data(), result.error.c_str());
    // A failure is cached too, so every animator naming it stays quiet after the first message.
    cache_.emplace(std::string(name), result.controller);
    return result.controller;
}

void AnimSystem::animate(float dt) {
    // Paused: nothing advances and no event fires.
    if (!(dt > 0.f)) return;
    // Animators loaded by an event receiver join next frame; indexes survive the vector growing.
    const std::size_t count = animators_.size();
    bool gone = false;
    for (std::size_t k = 0; k < count; ++k) {
        AnimatorComponent* animator = resolveAnimator(animators_[k]);
        if (!animator) {
            gone = true;
            continue;
        }
        if (animator->enabled() && animator->gameObject().activeInHierarchy()) step(*animator, dt);
    }
    if (gone) std::erase_if(animators_, [](Handle h) { return resolveAnimator(h) == nullptr; });
    // Only those in play: one switched on is placed as it is enabled.
    gone = false;
    for (Handle h : attachments_) {
        BoneAttachment* attachment = resolveAttachment(h);
        if (!attachment) {
            gone = true;
            continue;
        }
        if (attachment->enabled() && attachment->gameObject().activeInHierarchy()) attachment->place();
    }
    if (gone) std::erase_if(attachments_, [](Handle h) { return resolveAttachment(h) == nullptr; });
}

void AnimSystem::step(AnimatorComponent& animator, float dt) {
    if (!animator.bindIfChanged(this)) return;
    EventBuffer events;
    animator.animator_.update(dt * animator.speed, events);
    if (events.dropped > 0)
        logf(LogLevel::Warning, "anim", "%s: %d animation events in one frame were dropped",
             animator.gameObject().name().c_str(), events.dropped);
    const Ref<GameObject> object(&animator.gameObject());
    for (int i = 0; i < events.count; ++i) {
        // A receiver may have destroyed the object: its handle then reads empty.
        GameObject* target = object.get();
        if (!target) return;
        target->sendMessage(events.name(i), /*requireReceiver*/ false);
    }
}

}  // namespace engine::anim
