// Makes the collider on the same object a moving body. Its fields are read every fixed step, so a
// change (a body turned kinematic when its object stops playing) takes effect on the next one.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Registry.h"

namespace engine::physics {

class Rigidbody : public Component {
  public:
    float mass = 1.f;
    // Velocity is multiplied by 1 / (1 + drag * dt) every step.
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by its object (code, animation, a navigation agent), pushing what it sweeps into.
    bool isKinematic = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    // Acts over the next fixed step (dv = force * 0.02 / mass); forces given before it add up.
    void addForce(Vec3 force);
    // Zero while the object has no body (no enabled collider, no PhysicsSystem).
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // True once a collider on the object has given it a body in the physics world.
    bool hasBody() const;

    // The force gathered since the last step, handed over once to the physics world.
    Vec3 takeForce();

    static void reflect(TypeBuilder<Rigidbody>& t);

  private:
    Vec3 pendingForce_{0.f};
};

}  // namespace engine::physics
