/*
 * Passes a ray cast on to the current world's PhysicsSystem, clearing hit first so that no earlier
 * result survives when either is absent.
 */
#include "physics/Raycast.h"

#include "core/World.h"
#include "physics/PhysicsSystem.h"

namespace engine::physics {

bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit) {
    hit = RaycastHit{};
    World* world = World::current();
    PhysicsSystem* system = world ? world->system<PhysicsSystem>() : nullptr;
    return system && system->raycast(origin, direction, maxDistance, layerMask, hit);
}

}  // namespace engine::physics
