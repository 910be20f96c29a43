/*
 * Carries a component's switches and requests to the world. Both setEnabled and the owning
 * object's tree walks end in enableNow or disableNow, whose shared flag keeps the callbacks
 * paired; sequences and delayed operations are handed to the world with this component as owner.
 */
#include "core/Component.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine {

World& Component::world() const {
    return object_->world();
}

std::string_view Component::typeName() const {
    return type_ ? std::string_view(type_->name) : "?";
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before birth or loading, or while the object is inactive, only the flag changes; activation
    // reads it later.
    if (!object_ || !object_->born_ || !object_->activeInHierarchy() || !loaded_) return;
    if (on)
        enableNow();
    else
        disableNow();
}

void Component::enableNow() {
    if (enableRan_) return;
    // Set before the callback, so an onEnable that switches its own component off still gets the
    // matching onDisable.
    enableRan_ = true;
    onEnable();
    if (!started_) world().queueStart(*this);
}

void Component::disableNow() {
    if (!enableRan_) return;
    enableRan_ = false;
    onDisable();
}

void Component::startSequence(Task task) {
    world().addRoutine(*this, std::move(task));
}

void Component::invoke(std::string_view operation, double seconds) {
    const OpInfo* op = type_ ? type_->findOp(operation) : nullptr;
    if (!op || op->arg != ArgKind::None) {
        logf(LogLevel::Warning, "core", "invoke: %.*s has no operation %.*s",
             static_cast<int>(typeName().size()), typeName().data(), static_cast<int>(operation.size()),
             operation.data());
        return;
    }
    world().addScheduled(*this, op, seconds);
}

}  // namespace engine
