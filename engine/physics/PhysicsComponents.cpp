/*
 * Adds physics components to the shared registry under the names that scene data uses.
 */
#include "physics/PhysicsComponents.h"

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/LayerCollision.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "reflect/Registry.h"

namespace engine::physics {

void registerPhysicsTypes() {
    Registry& r = Registry::get();
    // Collider is the first type added, so finding it means an earlier call already ran, and a
    // repeat call adds nothing twice.
    if (r.find("Collider")) return;
    // The base first: the shapes inherit its fields.
    r.add<Collider>("Collider");
    r.add<BoxCollider, Collider>("BoxCollider");
    r.add<CapsuleCollider, Collider>("CapsuleCollider");
    r.add<SphereCollider, Collider>("SphereCollider");
    r.add<Rigidbody>("Rigidbody");
    r.add<LayerCollision>("LayerCollision");
}

}  // namespace engine::physics
