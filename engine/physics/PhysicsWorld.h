// The physics world: colliders, trigger volumes, rigid bodies and ray casts, addressed by plain ids.
// The engine steps it at a fixed rate and reads the trigger entries of the last step from a buffer,
// so no game code ever runs inside the library's step.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/Math.h"
#include "physics/PhysicsTypes.h"

namespace engine::physics {

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Returns 0 when the world is full. Bad sizes, masses and layers are logged and clamped.
    BodyId create(const BodyDesc& desc, Vec3 position, Quat rotation);
    void destroy(BodyId body);
    bool isValid(BodyId body) const;

    // A disabled body neither collides, nor triggers, nor is hit by rays, and it is forgotten by
    // every trigger it was inside (as is a disabled trigger by everything inside it).
    void setEnabled(BodyId body, bool enabled);
    bool isEnabled(BodyId body) const;

    // Teleport. A dynamic body keeps its velocity (setVelocity to change it); a kinematic body moved
    // this way pushes nothing on the way.
    void setTransform(BodyId body, Vec3 position, Quat rotation);
    // A kinematic body reaches the pose over the next step and pushes dynamic bodies in its way;
    // any other body is teleported.
    void moveKinematic(BodyId body, Vec3 position, Quat rotation);
    void getTransform(BodyId body, Vec3& position, Quat& rotation) const;

    // A force applied during the next step only (dv = F * dt / m). Ignored for non-dynamic bodies.
    void addForce(BodyId body, Vec3 force);
    Vec3 velocity(BodyId body) const;
    void setVelocity(BodyId body, Vec3 velocity);
    Vec3 angularVelocity(BodyId body) const;
    void setAngularVelocity(BodyId body, Vec3 velocity);

    // A dynamic body that has rested for a while sleeps until a force, a velocity, a teleport or a
    // moving body's touch wakes it. Other bodies never sleep as far as this says.
    bool isAwake(BodyId body) const;

    void setGravity(Vec3 gravity);  // default (0, -9.81, 0)
    Vec3 gravity() const;

    // One fixed step; the engine calls it with 0.02.
    void step(float dt);
    // The entries found by the last step, sorted by trigger then other body. A trigger touching
    // another trigger gives one entry each way.
    std::span<const TriggerEntry> triggerEntries() const;
    // How many pairs the last step ran the narrow phase on: a pair of fixed bodies or one with a
    // switched-off trigger is not tested (once its contact record exists).
    int narrowPhaseTests() const;

    // The nearest body along the ray whose layer is in layerMask (bit n = layer n). Triggers are
    // skipped unless hitTriggers. direction need not be normalised; distance is in world units.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RayHit& hit,
                 bool hitTriggers = false) const;

    // The layer matrix, symmetric; every pair of layers collides until told otherwise.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine::physics
