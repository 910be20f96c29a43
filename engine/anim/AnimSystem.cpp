#include "anim/AnimSystem.h"

#include <array>

#include "anim/AnimatorComponent.h"
#include "anim/ControllerLoader.h"
#include "core/ContentName.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/World.h"

namespace engine::anim {
namespace {

// Holds one update's events so that no game code runs while the animator is mid-update. The
// names point into the shared controller, which outlives the frame.
struct EventBuffer : EventSink {
    std::array<std::string_view, AnimSystem::kMaxEventsPerUpdate> names;
    int count = 0;
    int dropped = 0;

    void onAnimEvent(std::string_view name) override {
        if (count < static_cast<int>(names.size()))
            names[count++] = name;
        else
            ++dropped;
    }
};

}  // namespace

AnimSystem::AnimSystem(World& world) : world_(world) {}

std::shared_ptr<const AnimController> AnimSystem::controller(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    ControllerLoadResult result;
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
    const auto& objects = world_.objects();
    // Objects spawned by an event receiver join next frame; indexes survive the vector growing.
    const std::size_t count = objects.size();
    for (std::size_t k = 0; k < count && k < objects.size(); ++k) {
        GameObject& object = *objects[k];
        if (!object.activeInHierarchy()) continue;
        for (std::size_t c = 0; c < object.components().size(); ++c) {
            auto* animator = dynamic_cast<AnimatorComponent*>(object.components()[c].get());
            if (animator && animator->enabled() && object.activeInHierarchy()) step(*animator, dt);
        }
    }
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
        target->sendMessage(events.names[i], /*requireReceiver*/ false);
    }
}

}  // namespace engine::anim
