// The shape side of a scene object's physics. With a Rigidbody on the same object it is a moving
// body; alone it is a static collider, or a kinematic one when it is a trigger or its object moves
// (a hit volume is a trigger child of the body it belongs to). The shape is scaled by the object's world
// scale.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "physics/PhysicsTypes.h"
#include "reflect/Registry.h"

namespace engine::physics {

class Collider : public Component {
  public:
    // Reports entries and never pushes anything.
    bool isTrigger = false;
    // Seen by ray casts only: no body collides with it and it reports no entries.
    bool raysOnly = false;
    // The shape's offset from the object's origin, in the object's space.
    Vec3 center{0.f};

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The shape as the physics world should build it for an object of this world scale.
    virtual ShapeDesc shape(Vec3 worldScale) const = 0;

    static void reflect(TypeBuilder<Collider>& t);

  protected:
    // The shape description with the shared fields filled in.
    ShapeDesc baseShape(ShapeKind kind, Vec3 worldScale) const;

  private:
    friend class PhysicsSystem;
    // The PhysicsSystem's record of this collider's body; -1 until it is first enabled.
    int record_ = -1;
};

}  // namespace engine::physics
