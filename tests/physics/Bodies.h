// Descriptions the physics tests build their scenes from.
#pragma once

#include "physics/PhysicsWorld.h"

namespace physics_test {

using namespace engine::physics;
using engine::Quat;
using engine::Vec3;

inline const Quat kIdentity{1.f, 0.f, 0.f, 0.f};

inline BodyDesc box(Vec3 halfExtents, bool dynamic = false) {
    BodyDesc d;
    d.shape.kind = ShapeKind::Box;
    d.shape.halfExtents = halfExtents;
    d.dynamic = dynamic;
    return d;
}

inline BodyDesc trigger(Vec3 halfExtents) {
    BodyDesc d = box(halfExtents);
    d.trigger = true;
    return d;
}

inline BodyDesc sphere(float radius, bool dynamic) {
    BodyDesc d;
    d.shape.kind = ShapeKind::Sphere;
    d.shape.radius = radius;
    d.dynamic = dynamic;
    return d;
}

// Upright along Y; height counts the caps.
inline BodyDesc capsule(float radius, float height, bool dynamic) {
    BodyDesc d;
    d.shape.kind = ShapeKind::Capsule;
    d.shape.radius = radius;
    d.shape.height = height;
    d.dynamic = dynamic;
    return d;
}

// A 20 x 1 x 20 slab whose top face is at y = 0.
inline BodyId addFloor(PhysicsWorld& world, int layer = 0) {
    BodyDesc d = box(Vec3(10.f, 0.5f, 10.f));
    d.layer = layer;
    return world.create(d, Vec3(0.f, -0.5f, 0.f), kIdentity);
}

inline void run(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) world.step(0.02f);
}

}  // namespace physics_test
