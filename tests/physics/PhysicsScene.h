// A scene built in code for the physics component tests: a world with its PhysicsSystem, a floor
// whose top is at y = 0, and helpers that make fighters the way the game's templates do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsComponents.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"

namespace physics_scene {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Quat;
using engine::Vec3;
using namespace engine::physics;

// Writes down every entry it is told about.
class EntryProbe : public Component {
  public:
    std::vector<Handle> entered;
    void onTriggerEnter(Component& other) override { entered.push_back(other.handle()); }
};

class PhysicsScene : public ::testing::Test {
  protected:
    // The system first, so it outlives the world's teardown of its colliders.
    PhysicsSystem physics;
    engine::World world;

    void SetUp() override {
        registerPhysicsTypes();
        world.makeCurrent();
        world.addSystem(&physics);
        GameObject* floor = world.createObject("Floor");
        floor->localPosition = Vec3(0.f, -0.5f, 0.f);
        floor->addComponent<BoxCollider>()->size = Vec3(40.f, 1.f, 40.f);
        world.awaken(floor);
    }

    // Fields are set before the object wakes, as a scene load does.
    GameObject* spawn(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        o->localPosition = position;
        return o;
    }

    // An upright capsule with its feet at the object's origin.
    CapsuleCollider* addBody(GameObject* o, Rigidbody** rbOut = nullptr, float mass = 60.f) {
        auto* capsule = o->addComponent<CapsuleCollider>();
        capsule->center = Vec3(0.f, 1.f, 0.f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->mass = mass;
        rb->freezeRotationX = rb->freezeRotationZ = true;
        if (rbOut) *rbOut = rb;
        return capsule;
    }

    // One frame of exactly one fixed step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }
};

}  // namespace physics_scene
