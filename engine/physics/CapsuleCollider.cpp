/*
 * Turns a capsule's fields into a scaled shape description, with height and radius taking their
 * scale from different axes.
 */
#include "physics/CapsuleCollider.h"

#include <algorithm>

namespace engine::physics {

ShapeDesc CapsuleCollider::shape(Vec3 worldScale) const {
    ShapeDesc d = baseShape(ShapeKind::Capsule, worldScale);
    // Radius 0.5 at scale (2, 1, 3) gives 1.5.
    d.radius = radius * std::max(worldScale.x, worldScale.z);
    d.height = height * worldScale.y;
    return d;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
}

}  // namespace engine::physics
