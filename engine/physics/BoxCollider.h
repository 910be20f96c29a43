// A box collider: `size` is the full edge length along each local axis.
#pragma once

#include "physics/Collider.h"

namespace engine::physics {

class BoxCollider : public Collider {
  public:
    Vec3 size{1.f};

    ShapeDesc shape(Vec3 worldScale) const override;
    static void reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine::physics
