// Bodies and their objects: knockback, objects moved from outside, ray casts by layer, the registry.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "physics/Raycast.h"
#include "physics/SphereCollider.h"
#include "reflect/Registry.h"

namespace physics_scene {
namespace {

using BodyComponents = PhysicsScene;

// The game's knockback: a heavy fighter with drag slides back a short way and stops.
TEST_F(BodyComponents, KnockbackSlidesBackAndComesToRest) {
    GameObject* o = spawn("Fighter", Vec3(0.f, 0.f, 0.f));
    Rigidbody* rb = nullptr;
    addBody(o, &rb, 30000.f);
    rb->drag = 3.f;
    world.awaken(o);
    frames(25);
    Vec3 before = o->position();
    ASSERT_NEAR(before.y, 0.f, 0.05f) << "the fighter should stand on the floor";

    rb->addForce(Vec3(0.f, 0.f, -3000000.f));
    frames(1);
    float startSpeed = glm::length(rb->velocity());
    frames(149);
    float moved = before.z - o->position().z;
    std::printf("knockback: speed after the push %.3f m/s, slid %.3f m in 3 s\n", startSpeed, moved);
    EXPECT_GT(moved, 0.3f);
    EXPECT_LT(moved, 2.f);
    EXPECT_NEAR(o->position().x, before.x, 0.01f);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
    Vec3 rest = o->position();
    frames(50);
    EXPECT_LT(glm::length(o->position() - rest), 0.005f);
    EXPECT_GT(glm::dot(o->up(), Vec3(0.f, 1.f, 0.f)), 0.999f) << "frozen X/Z rotation keeps it upright";
}

// Objects moved by code, a parent, or the console carry their bodies: a static collider is found by
// rays at its new place, at once when the move is announced as a teleport.
TEST_F(BodyComponents, MovedObjectsCarryTheirColliders) {
    GameObject* parent = spawn("Cart", Vec3(0.f, 0.f, 0.f));
    GameObject* crate = spawn("Crate", Vec3(0.f, 0.5f, 0.f), parent);
    crate->addComponent<BoxCollider>();
    world.awaken(parent);
    RaycastHit hit;
    auto hitAt = [&](float x) {
        return raycast(Vec3(x, 5.f, 0.f), Vec3(0.f, -1.f, 0.f), 10.f, ~0u, hit) && hit.collider &&
               &hit.collider->gameObject() == crate;
    };
    ASSERT_TRUE(hitAt(0.f));

    parent->localPosition.x = 5.f;
    frames(1);
    EXPECT_TRUE(hitAt(5.f));
    EXPECT_FALSE(hitAt(0.f));

    crate->setPosition(Vec3(-5.f, 0.5f, 0.f));
    world.notifyTeleported(*crate);
    EXPECT_TRUE(hitAt(-5.f));
}

TEST_F(BodyComponents, DynamicBodiesMoveTheirObjects) {
    GameObject* ball = spawn("Ball", Vec3(0.f, 3.f, 0.f));
    ball->addComponent<SphereCollider>()->radius = 0.25f;
    auto* rb = ball->addComponent<Rigidbody>();
    world.awaken(ball);
    frames(100);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.05f);

    // Picked up and put elsewhere by code: the body starts from there.
    ball->setPosition(Vec3(3.f, 0.25f, 0.f));
    rb->setVelocity(Vec3(1.f, 0.f, 0.f));
    frames(1);
    EXPECT_GT(ball->position().x, 3.f);
    EXPECT_LT(ball->position().x, 3.1f);
}

// A collider's rigid body is found again when one is added to a live object, and its fields are
// read on every step: the static ball starts falling, and stops once it is made kinematic.
TEST_F(BodyComponents, RigidBodiesAddedOrChangedLaterTakeEffect) {
    GameObject* ball = spawn("Ball", Vec3(0.f, 3.f, 0.f));
    ball->addComponent<SphereCollider>()->radius = 0.25f;
    world.awaken(ball);
    frames(10);
    EXPECT_EQ(ball->position().y, 3.f);

    auto* rb = ball->addComponent<Rigidbody>();
    frames(10);
    const float falling = ball->position().y;
    EXPECT_LT(falling, 3.f);

    rb->isKinematic = true;
    frames(10);
    EXPECT_EQ(ball->position().y, falling);
}

// A live collider's own fields are read on every step as well: a box grown, moved off its
// centre or put on another layer is where a ray finds it after the next step.
TEST_F(BodyComponents, CollidersChangedLaterTakeEffect) {
    const struct {
        const char* name;
        std::function<void(BoxCollider&)> change;
        float distance;  // negative: the ray misses it
    } cases[] = {
        {"unchanged", [](BoxCollider&) {}, 1.5f},
        {"grown", [](BoxCollider& b) { b.size = Vec3(2.f); }, 1.f},
        {"centre moved", [](BoxCollider& b) { b.center = Vec3(-0.5f, 0.f, 0.f); }, 1.f},
        {"another layer", [](BoxCollider& b) { b.gameObject().setLayer(6); }, -1.f},
    };
    std::vector<BoxCollider*> boxes;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        GameObject* o = spawn(cases[k].name, Vec3(2.f, 1.f, 4.f * float(k)));
        o->setLayer(3);
        boxes.push_back(o->addComponent<BoxCollider>());
        world.awaken(o);
    }
    frames(2);
    for (std::size_t k = 0; k < std::size(cases); ++k) cases[k].change(*boxes[k]);
    frames(2);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        RaycastHit hit;
        const bool found = raycast(Vec3(0.f, 1.f, 4.f * float(k)), Vec3(1.f, 0.f, 0.f), 10.f, 1u << 3, hit);
        ASSERT_EQ(found, cases[k].distance > 0.f);
        if (found) {
            EXPECT_NEAR(hit.distance, cases[k].distance, 0.05f);
        }
    }
}

// Every field a body is described from, changed by plain writes after the body is built, has the
// body made anew (a new id) at the next step; nothing else does. Each collider sits under a parent,
// as the arenas' walls do, and neither moves, so nothing but its fields gives the change away.
TEST_F(BodyComponents, EveryFieldABodyIsMadeOfIsSeenChanging) {
    enum class Kind { Box, Sphere, Capsule };
    struct Made {
        GameObject* parent;
        GameObject* object;
        Collider* collider;
        Rigidbody* rb;
    };
    const struct {
        const char* name;
        Kind kind;
        bool withBody;  // a kinematic Rigidbody, which stays where it is put
        std::function<void(Made&)> change;
        bool remade;
    } cases[] = {
        {"unchanged box", Kind::Box, false, [](Made&) {}, false},
        {"unchanged body", Kind::Capsule, true, [](Made&) {}, false},
        {"same size written again", Kind::Box, false,
         [](Made& m) {
             auto& b = static_cast<BoxCollider&>(*m.collider);
             b.size = Vec3(b.size);
         },
         false},
        {"box size", Kind::Box, false, [](Made& m) { static_cast<BoxCollider&>(*m.collider).size.y = 2.f; },
         true},
        {"centre", Kind::Box, false, [](Made& m) { m.collider->center.z = 0.25f; }, true},
        {"trigger", Kind::Box, false, [](Made& m) { m.collider->isTrigger = true; }, true},
        {"rays only", Kind::Box, false, [](Made& m) { m.collider->raysOnly = true; }, true},
        {"layer", Kind::Box, false, [](Made& m) { m.object->setLayer(4); }, true},
        {"own scale", Kind::Box, false, [](Made& m) { m.object->localScale.x = 2.f; }, true},
        {"parent's scale", Kind::Box, false, [](Made& m) { m.parent->localScale.y = 3.f; }, true},
        {"sphere radius", Kind::Sphere, false,
         [](Made& m) { static_cast<SphereCollider&>(*m.collider).radius = 0.75f; }, true},
        {"capsule radius", Kind::Capsule, false,
         [](Made& m) { static_cast<CapsuleCollider&>(*m.collider).radius = 0.25f; }, true},
        {"capsule height", Kind::Capsule, false,
         [](Made& m) { static_cast<CapsuleCollider&>(*m.collider).height = 3.f; }, true},
        {"rigid body added", Kind::Sphere, false, [](Made& m) { m.object->addComponent<Rigidbody>(); }, true},
        {"rigid body of zeros added", Kind::Sphere, false,
         [](Made& m) {
             auto* rb = m.object->addComponent<Rigidbody>();
             rb->mass = rb->angularDrag = 0.f;  // the physics world warns and uses 1
             rb->useGravity = false;
         },
         true},
        {"mass", Kind::Capsule, true, [](Made& m) { m.rb->mass = 80.f; }, true},
        {"drag", Kind::Capsule, true, [](Made& m) { m.rb->drag = 2.f; }, true},
        {"angular drag", Kind::Capsule, true, [](Made& m) { m.rb->angularDrag = 1.f; }, true},
        {"gravity", Kind::Capsule, true, [](Made& m) { m.rb->useGravity = false; }, true},
        {"kinematic", Kind::Capsule, true, [](Made& m) { m.rb->isKinematic = false; }, true},
        {"freeze x", Kind::Capsule, true, [](Made& m) { m.rb->freezeRotationX = true; }, true},
        {"freeze y", Kind::Capsule, true, [](Made& m) { m.rb->freezeRotationY = true; }, true},
        {"freeze z", Kind::Capsule, true, [](Made& m) { m.rb->freezeRotationZ = true; }, true},
    };
    std::vector<Made> made;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        Made m{};
        m.parent = spawn(std::string(cases[k].name) + " parent", Vec3(3.f * float(k), 2.f, 0.f));
        // At its parent's origin, so that a parent scaled does not move it.
        m.object = spawn(cases[k].name, Vec3(0.f), m.parent);
        switch (cases[k].kind) {
            case Kind::Box:
                m.collider = m.object->addComponent<BoxCollider>();
                break;
            case Kind::Sphere:
                m.collider = m.object->addComponent<SphereCollider>();
                break;
            case Kind::Capsule:
                m.collider = m.object->addComponent<CapsuleCollider>();
                break;
        }
        if (cases[k].withBody) {
            m.rb = m.object->addComponent<Rigidbody>();
            m.rb->isKinematic = true;
        }
        world.awaken(m.parent);
        made.push_back(m);
    }
    frames(3);
    std::vector<BodyId> before;
    for (const Made& m : made) before.push_back(physics.bodyOf(*m.collider));
    for (std::size_t k = 0; k < std::size(cases); ++k) cases[k].change(made[k]);
    frames(1);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        ASSERT_NE(before[k], 0u);
        const BodyId after = physics.bodyOf(*made[k].collider);
        EXPECT_NE(after, 0u);
        EXPECT_EQ(after != before[k], cases[k].remade);
    }
}

// A field written to a value that describes the same body (a trigger is never for rays only; a
// centre of negative zero is the centre) keeps the body, and a move made in the same frame still
// carries it along.
TEST_F(BodyComponents, AFieldThatChangesNothingLetsAMoveThrough) {
    const struct {
        const char* name;
        bool trigger;
        std::function<void(BoxCollider&)> change;
    } cases[] = {
        {"rays only, on a trigger", true, [](BoxCollider& b) { b.raysOnly = true; }},
        {"negative zero centre", false, [](BoxCollider& b) { b.center.x = -0.f; }},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        GameObject* o = spawn(cases[k].name, Vec3(0.f, 1.f, 5.f + 3.f * float(k)));
        auto* box = o->addComponent<BoxCollider>();
        box->isTrigger = cases[k].trigger;
        world.awaken(o);
        // Moved once before, so that a static box is a kinematic one already.
        o->localPosition.x = 2.f;
        frames(2);
        const BodyId body = physics.bodyOf(*box);
        cases[k].change(*box);
        o->localPosition.x = 4.f;
        frames(1);
        EXPECT_EQ(physics.bodyOf(*box), body);
        Vec3 at;
        Quat turned;
        physics.world().getTransform(body, at, turned);
        EXPECT_NEAR(at.x, 4.f, 1e-4f);
    }
}

// A moving collider (a strike volume under its fighter) follows every change to its own pose and
// to any ancestor's, whoever writes it, at the next step: its body sits at its shape's centre.
TEST_F(BodyComponents, AMovingColliderFollowsEveryChangeUpItsChain) {
    struct Chain {
        GameObject* grandparent;
        GameObject* parent;
        GameObject* object;
    };
    const struct {
        const char* name;
        std::function<void(Chain&)> change;
    } cases[] = {
        {"unchanged", [](Chain&) {}},
        {"own position", [](Chain& c) { c.object->localPosition.x += 1.f; }},
        {"own rotation",
         [](Chain& c) { c.object->localRotation = glm::angleAxis(0.5f, Vec3(0.f, 0.f, 1.f)); }},
        {"own scale", [](Chain& c) { c.object->localScale = Vec3(2.f); }},
        {"parent moved", [](Chain& c) { c.parent->localPosition.z += 2.f; }},
        {"parent turned",
         [](Chain& c) { c.parent->localRotation = glm::angleAxis(0.7f, Vec3(1.f, 0.f, 0.f)); }},
        {"grandparent moved", [](Chain& c) { c.grandparent->localPosition.y += 3.f; }},
        {"grandparent scaled", [](Chain& c) { c.grandparent->localScale.y = 2.f; }},
        {"placed by world position", [](Chain& c) { c.object->setPosition(Vec3(1.f, 4.f, -2.f)); }},
        {"a root now, then moved",
         [](Chain& c) {
             c.object->setKeepAlive(true);
             c.object->localPosition.x += 1.f;
         }},
    };
    for (const bool trigger : {true, false}) {
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            SCOPED_TRACE(std::string(cases[k].name) + (trigger ? ", a trigger" : ", a kinematic body"));
            Chain c{};
            c.grandparent = spawn("Grandparent", Vec3(3.f * float(k), 1.f, trigger ? 10.f : 20.f));
            c.parent = spawn("Parent", Vec3(0.f, 0.5f, 0.f), c.grandparent);
            c.parent->localRotation = glm::angleAxis(0.3f, Vec3(0.f, 1.f, 0.f));
            c.object = spawn("Volume", Vec3(0.5f, 0.f, 0.f), c.parent);
            auto* box = c.object->addComponent<BoxCollider>();
            box->center = Vec3(0.f, 0.5f, 0.25f);
            box->isTrigger = trigger;
            if (!trigger) {
                auto* rb = c.object->addComponent<Rigidbody>();
                rb->isKinematic = true;
            }
            world.awaken(c.grandparent);
            frames(2);
            cases[k].change(c);
            frames(1);
            Vec3 scale(1.f);
            for (const GameObject* o = c.object; o; o = o->parent()) scale *= o->localScale;
            const Vec3 expected = c.object->position() + c.object->rotation() * (box->center * scale);
            Vec3 at;
            Quat turned;
            physics.world().getTransform(physics.bodyOf(*box), at, turned);
            EXPECT_NEAR(glm::length(at - expected), 0.f, 1e-4f);
            EXPECT_GT(std::abs(glm::dot(turned, c.object->rotation())), 1.f - 1e-5f);
        }
    }
}

TEST_F(BodyComponents, RaycastFindsTheNearestColliderInTheMask) {
    struct Placed {
        const char* name;
        float x;
        int layer;
        bool trigger;
    };
    const Placed placed[] = {{"Volume", 1.f, 3, true}, {"Near", 2.f, 3, false}, {"Far", 4.f, 5, false}};
    for (const Placed& p : placed) {
        GameObject* o = spawn(p.name, Vec3(p.x, 1.f, 0.f));
        o->setLayer(p.layer);
        auto* box = o->addComponent<BoxCollider>();
        box->size = Vec3(0.5f);
        box->isTrigger = p.trigger;
        world.awaken(o);
    }
    struct Case {
        std::uint32_t mask;
        const char* expected;  // null: nothing
        float distance;
    };
    const Case cases[] = {
        {(1u << 3) | (1u << 5), "Near", 1.75f}, {1u << 5, "Far", 3.75f}, {1u << 7, nullptr, 0.f}};
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = raycast(Vec3(0.f, 1.f, 0.f), Vec3(1.f, 0.f, 0.f), 10.f, c.mask, hit);
        ASSERT_EQ(found, c.expected != nullptr) << "mask " << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);
        EXPECT_NEAR(hit.point.x, c.distance, 0.05f);
    }
}

// Scene files name these types and fields; a shape inherits the collider's own fields.
TEST(PhysicsRegistry, TypesAndFieldsAreNamed) {
    registerPhysicsTypes();
    registerPhysicsTypes();  // twice is harmless
    const struct {
        const char* type;
        const char* field;
    } fields[] = {
        {"BoxCollider", "size"},       {"BoxCollider", "isTrigger"},  {"BoxCollider", "center"},
        {"CapsuleCollider", "radius"}, {"CapsuleCollider", "height"}, {"SphereCollider", "radius"},
        {"Rigidbody", "mass"},         {"Rigidbody", "drag"},         {"Rigidbody", "angularDrag"},
        {"Rigidbody", "useGravity"},   {"Rigidbody", "isKinematic"},  {"Rigidbody", "freezeRotationY"},
        {"LayerCollision", "ignore"}};
    for (const auto& f : fields) {
        const engine::TypeInfo* t = engine::Registry::get().find(f.type);
        ASSERT_NE(t, nullptr) << f.type;
        EXPECT_NE(t->findField(f.field), nullptr) << f.type << "." << f.field;
    }
    EXPECT_TRUE(engine::Registry::get().find("SphereCollider")->isA("Collider"));
    EXPECT_FALSE(engine::Registry::get().find("Collider")->create);
    EXPECT_EQ(engine::Registry::get().types().size(), 6u);
}

}  // namespace
}  // namespace physics_scene
