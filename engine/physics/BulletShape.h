// Private to the physics module: turns a ShapeDesc into the library's collision shape.
#pragma once

#include <memory>

#include <btBulletCollisionCommon.h>

#include "physics/PhysicsTypes.h"

namespace engine::physics {

struct BulletShape {
    // The offset primitive a compound root points at (empty when root is the primitive). Declared
    // first so it outlives the compound that refers to it.
    std::unique_ptr<btCollisionShape> child;
    // What the body collides with; a compound when the shape is offset from the body's origin.
    std::unique_ptr<btCollisionShape> root;

    // Sizes that are not positive and finite are logged and replaced by a small default.
    static BulletShape build(const ShapeDesc& desc);
};

}  // namespace engine::physics
