/*
 * Passes a collider's enable, disable and destroy on to the world's PhysicsSystem, and fills in
 * the part of the shape description that the concrete colliders share.
 */
#include "physics/Collider.h"

#include "core/Log.h"
#include "core/World.h"
#include "physics/PhysicsSystem.h"

namespace engine::physics {
namespace {

PhysicsSystem* systemOf(const Component& c) {
    PhysicsSystem* system = c.world().system<PhysicsSystem>();
    if (!system) {
        // Headless tools and UI-only worlds run without physics; one line is enough to notice.
        static bool warned = false;
        // The flag is shared by every collider and world in the process, so the warning appears
        // once.
        if (!warned) logWarning("physics", "a collider was enabled in a world without a PhysicsSystem");
        warned = true;
    }
    return system;
}

}  // namespace

void Collider::onEnable() {
    if (PhysicsSystem* system = systemOf(*this)) system->colliderEnabled(*this);
}

void Collider::onDisable() {
    // A negative record means the system holds nothing for this collider, so there is nothing to
    // undo.
    if (record_ < 0) return;
    if (PhysicsSystem* system = world().system<PhysicsSystem>()) system->colliderDisabled(*this);
}

void Collider::onDestroy() {
    if (record_ < 0) return;
    if (PhysicsSystem* system = world().system<PhysicsSystem>()) system->colliderDestroyed(*this);
}

ShapeDesc Collider::baseShape(ShapeKind kind, Vec3 worldScale) const {
    ShapeDesc d;
    d.kind = kind;
    // Scaled per axis but not rotated: the offset stays in the object's own axes.
    d.center = center * worldScale;
    return d;
}

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger);
    t.field("center", &Collider::center);
    t.field("raysOnly", &Collider::raysOnly);
}

}  // namespace engine::physics
