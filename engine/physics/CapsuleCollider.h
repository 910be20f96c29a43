// An upright capsule, the usual shape of a walking body.
#pragma once

#include "physics/Collider.h"

namespace engine::physics {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    // Along Y, caps included.
    float height = 2.f;

    // The radius follows the wider of the horizontal scales, the height the vertical one.
    ShapeDesc shape(Vec3 worldScale) const override;
    static void reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine::physics
