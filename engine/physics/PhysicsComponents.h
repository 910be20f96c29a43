// Registers the physics components with the component registry, so scene files can name them:
// Collider (the base), BoxCollider, CapsuleCollider, SphereCollider and Rigidbody.
#pragma once

namespace engine::physics {

// Safe to call more than once.
void registerPhysicsTypes();

}  // namespace engine::physics
