/*
 * Describes a ball to the physics code, its radius grown by the largest scale axis: 0.5 at scale
 * (1, 3, 2) gives 1.5.
 */
#include "physics/SphereCollider.h"

#include <algorithm>

namespace engine::physics {

ShapeDesc SphereCollider::shape(Vec3 worldScale) const {
    ShapeDesc d = baseShape(ShapeKind::Sphere, worldScale);
    d.radius = radius * std::max({worldScale.x, worldScale.y, worldScale.z});
    return d;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius);
}

}  // namespace engine::physics
