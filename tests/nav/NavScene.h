// A scene built in code for the navigation component tests: a world with its PhysicsSystem and
// NavSystem on the sample arena (floor top at y 0.1; a wall |x| < 0.5, |z| < 3; a pillar at (6, 6)),
// with a physics floor matching the navmesh's.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/World.h"
#include "nav/NavAgent.h"
#include "nav/NavComponents.h"
#include "nav/NavMeshSurface.h"
#include "nav/NavSystem.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsComponents.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"

namespace navscene {

using engine::GameObject;
using engine::Vec3;
using engine::nav::NavAgent;
using engine::nav::NavMeshSurface;
using engine::physics::Rigidbody;

inline float groundDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavScene : public ::testing::Test {
  protected:
    // The systems first, so they outlive the world's teardown of their components.
    engine::physics::PhysicsSystem physics;
    engine::nav::NavSystem nav;
    engine::World world;
    GameObject* level = nullptr;

    void SetUp() override {
        engine::nav::registerNavTypes();
        engine::physics::registerPhysicsTypes();
        world.makeCurrent();
        world.addSystem(&physics);
        world.addSystem(&nav);
        nav.setNavDir(SAMPLE_NAV_DIR);
        level = world.createObject("Level");
        level->localPosition = Vec3(0.f, -0.4f, 0.f);
        level->addComponent<engine::physics::BoxCollider>()->size = Vec3(24.f, 1.f, 24.f);
        level->addComponent<NavMeshSurface>()->mesh = "sample";
    }

    void wake() { world.awaken(level); }

    GameObject* walker(Vec3 at) {
        GameObject* o = world.createObject("Walker");
        o->localPosition = at;
        o->addComponent<NavAgent>();
        return o;
    }

    // A fighter as the game makes it: an agent on a heavy upright capsule.
    GameObject* fighter(Vec3 at) {
        GameObject* o = walker(at);
        auto* capsule = o->addComponent<engine::physics::CapsuleCollider>();
        capsule->center = Vec3(0.f, 1.f, 0.f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->mass = 30000.f;
        rb->drag = 3.f;
        rb->freezeRotationX = rb->freezeRotationZ = true;
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }

    // Frames until the agent stops; false if it never does.
    bool walkUntilStopped(NavAgent* agent, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (!agent->hasPath()) return true;
        }
        return false;
    }
};

}  // namespace navscene
