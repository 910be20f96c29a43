/*
 * Turns a box's full edge lengths into scaled half extents: size 2 at scale 3 gives 3.
 */
#include "physics/BoxCollider.h"

namespace engine::physics {

ShapeDesc BoxCollider::shape(Vec3 worldScale) const {
    ShapeDesc d = baseShape(ShapeKind::Box, worldScale);
    d.halfExtents = 0.5f * size * worldScale;
    return d;
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size);
}

}  // namespace engine::physics
