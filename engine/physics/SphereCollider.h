// A ball collider around the object's origin (plus `center`).
#pragma once

#include "physics/Collider.h"

namespace engine::physics {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    // A ball stays a ball: the largest axis of the scale wins.
    ShapeDesc shape(Vec3 worldScale) const override;
    static void reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine::physics
