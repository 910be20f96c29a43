// The floor of the headless fight frame: Bullet and Detour alone doing what the fight asks of them,
// replayed from a trace fight_bench writes (`fight_bench --trace=FILE`, see core/LibraryTrace.h):
// the fight scene's bodies, shapes, triggers and collision layers as they are created and switched,
// every fixed step with its drag and trigger entries, every ray cast (the camera's line of sight),
// the baked navmesh with the enemy's crowd agent, its destinations, paths and corridor updates. No
// scene objects and no game code: what is left of a fight frame once the game costs nothing.
//
// Each repetition replays the whole fight from the start, untimed up to the trace's mark, then
// times every frame after it like fight_bench. Every answer the libraries give (poses read back,
// ray hits, trigger entries, agent positions, path lengths) is checked against the one the game
// got: `diverged` counts the differences and must read 0, or the floor did other work.
//
// Usage: floor_bench [--trace=FILE] [--nav=DIR] [--frames=N | benchmark flags]
//   --frames=N  replay up to the mark, then N frames in countedFrames() and exit, for an instruction
//               counter that counts inside that function alone (scripts/bench.sh runs callgrind)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include "RepetitionStats.h"
#include "core/LibraryTrace.h"
#include "nav/NavFileHeader.h"
#include "physics/SegmentBox.h"

namespace {

using engine::trace::Op;
using engine::trace::Record;
namespace tr = engine::trace;

// Both paths start from build-time defaults; main replaces them from the command line before
// anything is loaded.
std::string gTracePath = FLOOR_TRACE;
std::string gNavDir = FLOOR_NAV_DIR;
// Filled by the first replay and shared by the later repetitions, which only read it.
std::vector<Record> gTrace;

// Expects what fight_bench writes: three 32-bit words (magic, version, record count), then the
// records as raw bytes. The bytes go straight into Record objects, so writer and reader must be
// built with the same Record layout.
bool loadTrace(std::string& error) {
    std::ifstream in(gTracePath, std::ios::binary);
    std::uint32_t head[3] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[0] != tr::kMagic ||
        head[1] != tr::kVersion) {
        error = gTracePath + ": no trace of this version (run fight_bench --trace=" + gTracePath + ")";
        return false;
    }
    gTrace.resize(head[2]);
    if (!in.read(reinterpret_cast<char*>(gTrace.data()),
                 static_cast<std::streamsize>(gTrace.size() * sizeof(Record)))) {
        error = gTracePath + ": truncated";
        return false;
    }
    return true;
}

// Seven floats: the position x, y, z, then the rotation x, y, z, w. getPose compares in the same
// order.
btTransform poseOf(const float* v) {
    return btTransform(btQuaternion(v[3], v[4], v[5], v[6]), btVector3(v[0], v[1], v[2]));
}
btVector3 vecOf(const float* v) {
    return btVector3(v[0], v[1], v[2]);
}

// ---- Bullet, set up and used as the physics module does ----------------------------------------

struct Body {
    // False for a slot that was skipped over when the list grew, or whose body was destroyed.
    bool live = false;
    bool enabled = true;
    bool trigger = false;
    bool kinematic = false;
    float drag = 0.f, angularDrag = 0.f;
    // Bullet does not own the shapes its objects point to, so they are kept here. The object uses
    // root; child holds the primitive when root is a compound around it.
    std::unique_ptr<btCollisionShape> child, root;
    std::unique_ptr<btCollisionObject> object;
    // The same object as `object`, seen as a rigid body and not owned; null for plain collision
    // objects.
    btRigidBody* rigid = nullptr;
    bool dynamic() const { return rigid != nullptr && !kinematic; }
    // Static and kinematic bodies: a contact between two of them moves neither, which lets
    // nearCallback skip such pairs.
    bool fixed() const { return !dynamic() && !trigger; }
    // A switched-off trigger stays in the Bullet world and is filtered by its flag, while other
    // bodies are taken out. Removal and box updates must ask this first, because an object outside
    // the world has no broadphase entry.
    bool inWorld() const { return enabled || trigger; }
};

// Dispatcher points to Physics and Physics contains a Dispatcher, so nearCallback is defined after
// both.
struct Physics;

// A box and a capsule or sphere overlapping, 1 or 0; -1 for other shapes. The physics module's
// trigger test of such a pair, on the same plain maths.
int boxRoundOverlap(const btCollisionObject* a, const btCollisionObject* b) {
    // Puts the box in a, whichever side it came in on. If neither is a box the next check gives
    // -1, and two boxes give -1 further down because b is not round.
    if (a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) std::swap(a, b);
    const btCollisionShape* round = b->getCollisionShape();
    if (a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return -1;
    float halfHeight = 0.f, radius = 0.f;
    // Only an upright capsule is taken, since the segment below is laid along the local Y axis. A
    // sphere is the same case with half height 0, where both ends of the segment fall on its
    // centre.
    if (round->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        static_cast<const btCapsuleShape*>(round)->getUpAxis() == 1) {
        halfHeight = static_cast<const btCapsuleShape*>(round)->getHalfHeight();
        radius = static_cast<const btCapsuleShape*>(round)->getRadius();
    } else if (round->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        radius = static_cast<const btSphereShape*>(round)->getRadius();
    } else {
        return -1;
    }
    // The segment's ends are brought into the box's own space, where the box is centred on the
    // origin and aligned with the axes, so its half extents alone describe it.
    const btVector3 top =
        a->getWorldTransform().invXform(b->getWorldTransform() * btVector3(0.f, halfHeight, 0.f));
    const btVector3 end =
        a->getWorldTransform().invXform(b->getWorldTransform() * btVector3(0.f, -halfHeight, 0.f));
    // Bullet keeps a box's margin apart from its inner size; with the margin added back these are
    // the full half extents.
    const btVector3 h = static_cast<const btBoxShape*>(a->getCollisionShape())->getHalfExtentsWithMargin();
    using engine::Vec3;
    // Compared as squares, which saves a root: radius 0.5 at distance 0.3 gives 0.09 < 0.25, an
    // overlap. At distance 0.5 it is 0.25 < 0.25, so merely touching is no overlap.
    const float d2 = engine::physics::segmentBoxDistanceSquared(
        Vec3(top.x(), top.y(), top.z()), Vec3(end.x(), end.y(), end.z()), Vec3(h.x(), h.y(), h.z()));
    return d2 < radius * radius ? 1 : 0;
}

// Switched-off triggers and pairs of fixed bodies skip the narrow phase once their contact record
// exists, and a trigger pair of a box and a round shape is tested without one, as in the game.
struct Dispatcher : btCollisionDispatcher {
    Physics* physics = nullptr;
    // Scratch for nearCallback, kept as a member so that its storage is reused from pair to pair.
    btManifoldArray manifolds;
    // Pairs boxRoundOverlap found overlapping in this step. They have no contact record, so step()
    // reads them from here and must empty the list before Bullet refills it.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> overlaps;
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&Dispatcher::nearCallback);
        manifolds.reserve(8);
        overlaps.reserve(256);
    }
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
};

// Derives from Bullet's solver to reach its protected work arrays and give them room up front
// (1024 contacts and 2048 friction rows with n = 256), so that up to those sizes a timed frame
// does not pay for growing them.
struct Solver : btSequentialImpulseConstraintSolver {
    Solver() {
        constexpr int n = 256;
        m_tmpSolverBodyPool.reserve(n);
        m_tmpSolverContactConstraintPool.reserve(4 * n);
        m_tmpSolverContactFrictionConstraintPool.reserve(8 * n);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(n);
        m_orderTmpConstraintPool.reserve(4 * n);
        m_orderFrictionConstraintPool.reserve(8 * n);
    }
};

using Pair = std::pair<std::int32_t, std::int32_t>;

struct Physics {
    // Declaration order matters: the dispatcher takes the configuration's address and the world
    // takes the addresses of all four before it, so they must be built first and outlive it. Those
    // addresses also mean that a Physics must stay where it was made.
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    Solver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<Body> bodies;
    // Trigger overlaps of the last step, this step's, and the new ones.
    std::vector<Pair> inside, current, entered;

    Physics() {
        dispatcher.physics = this;
        bodies.reserve(256);
        inside.reserve(256);
        current.reserve(256);
        entered.reserve(256);
    }
    // The bodies are declared after the world and so are destroyed before it. They are taken out
    // here first, or the world would be left holding pointers to freed objects.
    ~Physics() {
        for (Body& b : bodies)
            if (b.live && b.inWorld()) world.removeCollisionObject(b.object.get());
    }

    // The object carries its slot number rather than a pointer, because create() may resize the
    // list and move the bodies. An index outside the list, such as Bullet's default of -1, gives
    // null.
    Body* bodyOf(const btCollisionObject* o) {
        const int k = o->getUserIndex();
        return k >= 0 && std::size_t(k) < bodies.size() ? &bodies[std::size_t(k)] : nullptr;
    }

    // A rigid body has to enter through addRigidBody, which also lists it for integration and
    // gives it the world's gravity; addCollisionObject would only make it collide.
    void add(Body& b, int group, int mask) {
        if (b.rigid)
            world.addRigidBody(b.rigid, group, mask);
        else
            world.addCollisionObject(b.object.get(), group, mask);
    }

    // Drops the remembered overlaps of a slot, so that a body switched on again, or a new one in
    // the same slot, counts as entering afresh. Erasing keeps the rest in order, which step()
    // relies on.
    void forget(std::int32_t slot) {
        std::erase_if(inside, [slot](const Pair& p) { return p.first == slot || p.second == slot; });
    }

    void create(const Record& r) {
        // Slot numbers come from the trace. Resizing can move the list, so references to bodies
        // must be taken after this line.
        if (std::size_t(r.id) >= bodies.size()) bodies.resize(std::size_t(r.id) + 1);
        Body& b = bodies[std::size_t(r.id)];
        b = Body{};
        b.live = true;
        b.trigger = (r.a & tr::kTrigger) != 0;
        b.kinematic = (r.a & tr::kKinematic) != 0;
        // Only dynamic and kinematic bodies become rigid bodies; static ones and plain triggers
        // are bare collision objects, which Bullet does not integrate.
        const bool rigid = (r.a & (tr::kDynamic | tr::kKinematic)) != 0;
        b.drag = r.v[tr::kCreateDrag];
        b.angularDrag = r.v[tr::kCreateAngularDrag];
        const float* v = r.v;
        std::unique_ptr<btCollisionShape> primitive;
        switch (r.a & tr::kShapeMask) {
            case tr::kBox: {
                // No half extent goes below 0.01, so a flat or zero-sized box still has some
                // volume.
                btVector3 half(std::max(v[0], 0.01f), std::max(v[1], 0.01f), std::max(v[2], 0.01f));
                auto box = std::make_unique<btBoxShape>(half);
                // The margin is a fifth of the thinnest half extent, at most 0.04: a thinnest half
                // extent of 0.1 gives 0.02, and one of 0.5 would give 0.1 and is held at 0.04.
                box->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
                primitive = std::move(box);
                break;
            }
            case tr::kSphere:
                primitive = std::make_unique<btSphereShape>(std::max(v[tr::kCreateRadius], 0.01f));
                break;
            default: {
                // The recorded height is the whole capsule's, while Bullet wants the distance
                // between the cap centres: height 2 and radius 0.5 give 1. A height below twice
                // the radius gives 0, which is a sphere.
                const float radius = std::max(v[tr::kCreateRadius], 0.01f);
                primitive = std::make_unique<btCapsuleShape>(
                    radius, std::max(0.f, v[tr::kCreateHeight] - 2.f * radius));
            }
        }
        const btVector3 center = vecOf(v + tr::kCreateCenter);
        // A shape centred on its body is used directly. An offset one needs a compound around it,
        // and a compound is neither box nor round to boxRoundOverlap, so triggers with such shapes
        // go through Bullet's narrow phase.
        if (center == btVector3(0.f, 0.f, 0.f)) {
            b.root = std::move(primitive);
        } else {
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            btTransform offset = btTransform::getIdentity();
            offset.setOrigin(center);
            compound->addChildShape(offset, primitive.get());
            b.child = std::move(primitive);
            b.root = std::move(compound);
        }
        const btTransform pose = poseOf(v + tr::kCreatePose);
        if (rigid) {
            // Mass 0 is how Bullet marks a body that forces do not move, and it is what a
            // kinematic body needs. Inertia is worked out only for a positive mass.
            const float mass = b.kinematic ? 0.f : v[tr::kCreateMass];
            btVector3 inertia(0.f, 0.f, 0.f);
            if (mass > 0.f) b.root->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.root.get(), inertia);
            info.m_startWorldTransform = pose;
            // Bullet's own damping is off because step() applies the recorded drag itself, by
            // another formula; with both, bodies would be slowed twice.
            info.m_linearDamping = 0.f;
            info.m_angularDamping = 0.f;
            auto* rb = new btRigidBody(info);
            b.object.reset(rb);
            b.rigid = rb;
            if (b.kinematic) {
                rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            } else {
                // A factor of 0 on an axis keeps contacts from turning the body about it; setSpin
                // applies the same factor to the spins it sets.
                rb->setAngularFactor(btVector3((r.a & tr::kFreezeX) ? 0.f : 1.f,
                                               (r.a & tr::kFreezeY) ? 0.f : 1.f,
                                               (r.a & tr::kFreezeZ) ? 0.f : 1.f));
                // The flag must be set before add(), because addRigidBody gives the world's
                // gravity to a body without it.
                if (!(r.a & tr::kGravity)) {
                    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                    rb->setGravity(btVector3(0.f, 0.f, 0.f));
                }
            }
        } else {
            b.object = std::make_unique<btCollisionObject>();
            b.object->setCollisionShape(b.root.get());
            b.object->setWorldTransform(pose);
        }
        // The link back from a Bullet object to its slot: bodyOf, the overlap pairs and the ray
        // answers all read it.
        b.object->setUserIndex(r.id);
        if (b.trigger)
            b.object->setCollisionFlags(b.object->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips a pair when both its objects are inactive. Triggers and kinematic bodies
        // are therefore kept awake, so that they still meet sleeping bodies, while static ones are
        // put to sleep and leave the pair's activity to the other side.
        if (b.trigger || b.kinematic)
            b.object->forceActivationState(DISABLE_DEACTIVATION);
        else if (!rigid)
            b.object->forceActivationState(ISLAND_SLEEPING);
        add(b, int(r.b), int(r.c));
    }

    // The object leaves the world before the reset frees it. A body that was switched off and is
    // no trigger has already been removed, hence the check. The slot stays, empty, for a later
    // create().
    void destroy(std::int32_t slot) {
        Body& b = bodies[std::size_t(slot)];
        if (b.inWorld()) world.removeCollisionObject(b.object.get());
        forget(slot);
        b = Body{};
    }

    void enable(const Record& r) {
        Body& b = bodies[std::size_t(r.id)];
        b.enabled = r.a != 0;
        // A trigger is not removed, only flagged. Its contact points are cleared because
        // nearCallback stops refreshing the records of a switched-off pair, and step() would
        // otherwise find old contacts there once the trigger is on again.
        if (b.trigger) {
            if (!b.enabled) {
                forget(r.id);
                const btCollisionObject* o = b.object.get();
                for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
                    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
                    if (m->getBody0() == o || m->getBody1() == o) m->clearManifold();
                }
            }
            return;
        }
        // Removal destroys the broadphase entry that held the group and mask, so the record
        // supplies both again when the body comes back, and it is woken to react to whatever is
        // around it now.
        if (b.enabled) {
            add(b, int(r.b), int(r.c));
            b.object->activate(true);
        } else {
            world.removeCollisionObject(b.object.get());
            forget(r.id);
            // Forces gathered since the last step would otherwise wait in the body and push it
            // when it returns.
            if (b.rigid) b.rigid->clearForces();
        }
    }

    void setPose(const Record& r) {
        Body& b = bodies[std::size_t(r.id)];
        const btTransform pose = poseOf(r.v);
        // For a rigid body the centre-of-mass call also updates the interpolation pose and the
        // world-space inertia, which setting the bare transform would leave behind.
        if (b.rigid)
            b.rigid->setCenterOfMassTransform(pose);
        else
            b.object->setWorldTransform(pose);
        if (b.dynamic()) b.rigid->activate(true);
        // The broadphase box is moved at once, so that a ray cast before the next step finds the
        // body at its new place.
        if (b.inWorld()) world.updateSingleAabb(b.object.get());
    }

    // Sets the transform alone: Bullet works out a kinematic body's velocity at the next step from
    // how far its transform has moved.
    void moveKinematic(const Record& r) {
        Body& b = bodies[std::size_t(r.id)];
        b.object->setWorldTransform(poseOf(r.v));
        if (b.inWorld()) world.updateSingleAabb(b.object.get());
    }

    // True when the pose read back is the game's.
    bool getPose(const Record& r) {
        // Compares bit for bit, without a tolerance. The same library fed the same calls must give
        // the same floats, so the smallest drift shows, and even 0.0 against -0.0 counts as a
        // difference.
        const btTransform& pose = bodies[std::size_t(r.id)].object->getWorldTransform();
        const btQuaternion q = pose.getRotation();
        const btVector3& p = pose.getOrigin();
        const float got[7] = {p.x(), p.y(), p.z(), q.x(), q.y(), q.z(), q.w()};
        return std::memcmp(got, r.v, sizeof got) == 0;
    }

    void addForce(const Record& r) {
        Body& b = bodies[std::size_t(r.id)];
        const btVector3 force = vecOf(r.v);
        // A zero force does not wake a sleeping body; waking it would give the solver work the
        // trace did not have. setVelocity and setSpin likewise wake only on a change.
        if (force != btVector3(0.f, 0.f, 0.f)) b.rigid->activate(true);
        b.rigid->applyCentralForce(force);
    }

    void setVelocity(const Record& r) {
        Body& b = bodies[std::size_t(r.id)];
        const btVector3 v = vecOf(r.v);
        if (v != b.rigid->getLinearVelocity()) b.rigid->activate(true);
        b.rigid->setLinearVelocity(v);
    }

    void setSpin(const Record& r) {
        Body& b = bodies[std::size_t(r.id)];
        // Masked before the comparison: a spin of (1, 2, 3) with X and Z frozen becomes (0, 2, 0),
        // so a request that differs only about frozen axes does not wake the body.
        const btVector3 v = vecOf(r.v) * b.rigid->getAngularFactor();
        if (v != b.rigid->getAngularVelocity()) b.rigid->activate(true);
        b.rigid->setAngularVelocity(v);
    }

    void setGravity(const Record& r) {
        world.setGravity(vecOf(r.v));
        for (Body& b : bodies)
            if (b.live && b.enabled && b.dynamic()) b.rigid->activate(true);
    }

    // Takes a pair that touched during collision detection and keeps it if the bounding boxes
    // still meet. Bullet detects first and moves the bodies afterwards, so a pair can have come
    // apart by the end of the step.
    void addOverlap(const btCollisionObject* a, const btCollisionObject* o) {
        btVector3 minA, maxA, minB, maxB;
        a->getCollisionShape()->getAabb(a->getWorldTransform(), minA, maxA);
        o->getCollisionShape()->getAabb(o->getWorldTransform(), minB, maxB);
        if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) return;
        // The trigger comes first in an entry. Trigger 3 with body 7 gives (3, 7); two triggers 3
        // and 4 give both (3, 4) and (4, 3), one entry for each.
        if (bodyOf(a)->trigger) current.emplace_back(a->getUserIndex(), o->getUserIndex());
        if (bodyOf(o)->trigger) current.emplace_back(o->getUserIndex(), a->getUserIndex());
    }

    // One fixed step with the game's drag, then the trigger entries; returns how many there were.
    std::size_t step(float dt) {
        dispatcher.overlaps.clear();
        // With 0 substeps Bullet takes one step of exactly dt instead of gathering time into steps
        // of its own.
        world.stepSimulation(dt, 0);
        btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
        for (int i = 0; i < moving.size(); ++i) {
            btRigidBody* rb = moving[i];
            // This list holds kinematic bodies too, and their velocity comes from how they are
            // moved, so drag leaves them out.
            if (rb->isKinematicObject()) continue;
            const Body* b = bodyOf(rb);
            // Dividing by 1 + drag * dt slows without ever reversing: drag 2 at dt 0.02 multiplies
            // the velocity by 1 / 1.04, about 0.96.
            if (b->drag != 0.f) rb->setLinearVelocity(rb->getLinearVelocity() * (1.f / (1.f + b->drag * dt)));
            if (b->angularDrag != 0.f)
                rb->setAngularVelocity(rb->getAngularVelocity() * (1.f / (1.f + b->angularDrag * dt)));
        }
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const Body* ba = bodyOf(m->getBody0());
            const Body* bo = bodyOf(m->getBody1());
            // Bullet keeps records for solid contacts as well; only pairs with a trigger, and with
            // both sides switched on, can be entries.
            if (!ba->enabled || !bo->enabled || (!ba->trigger && !bo->trigger)) continue;
            bool touching = false;
            // Bullet also stores contacts that are near but apart, with a positive distance. One
            // point with a negative distance, which is real penetration, is enough.
            for (int c = 0; c < m->getNumContacts() && !touching; ++c)
                touching = m->getContactPoint(c).getDistance() < 0.f;
            if (touching) addOverlap(m->getBody0(), m->getBody1());
        }
        for (const auto& [a, o] : dispatcher.overlaps) addOverlap(a, o);
        // A pair can be found more than once, and set_difference needs both lists sorted. `inside`
        // already is, being the sorted `current` of the step before.
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());
        entered.clear();
        // What is in this step's list and not in the last one's: inside {(3,7)} and current
        // {(3,7), (3,9)} leave entered {(3,9)}, one entry.
        std::set_difference(current.begin(), current.end(), inside.begin(), inside.end(),
                            std::back_inserter(entered));
        // Swapping and clearing keeps both buffers' capacity, so steady steps allocate nothing
        // here.
        inside.swap(current);
        current.clear();
        return entered.size();
    }

    struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
        RayCallback(Physics& p, const btVector3& from, const btVector3& to, std::uint32_t m, bool t)
            : ClosestRayResultCallback(from, to), physics(p), mask(m), triggers(t) {}
        // Replaces Bullet's group and mask test. Switched-off triggers are still in the world and
        // have to be turned away here; live ones count only when the ray asks for triggers.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Body* b = physics.bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!b || !b->enabled || (b->trigger && !triggers)) return false;
            // The layer is the position of the group's lowest set bit: group 8 is layer 3, tested
            // against bit 3 of the mask. The group must not be 0, for which the builtin has no
            // defined result.
            const int layer = __builtin_ctz(unsigned(proxy->m_collisionFilterGroup));
            return ((mask >> layer) & 1u) != 0;
        }
        Physics& physics;
        std::uint32_t mask;
        bool triggers;
    };

    // The record holds the ends in v[0..5], then the answer: c says whether anything was hit, id
    // which body and v[6] how far along. Two misses agree; two hits must name the same body and
    // exactly the same fraction.
    bool raycast(const Record& r) {
        const btVector3 from = vecOf(r.v), to = vecOf(r.v + 3);
        RayCallback callback(*this, from, to, r.a, r.b != 0);
        world.rayTest(from, to, callback);
        if (callback.hasHit() != (r.c != 0)) return false;
        return !callback.hasHit() || (callback.m_collisionObject->getUserIndex() == r.id &&
                                      callback.m_closestHitFraction == r.v[6]);
    }

    void setFilterMask(const Record& r) {
        btCollisionObject* o = bodies[std::size_t(r.id)].object.get();
        // Bullet reads the mask when it forms a pair, so changing it leaves existing pairs alone.
        // Refreshing drops them and builds the broadphase entry anew. The body must be in the
        // world, or there is no handle to write to.
        o->getBroadphaseHandle()->m_collisionFilterMask = int(r.c);
        world.refreshBroadphaseProxy(o);
    }
};

void Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info) {
    auto& self = static_cast<Dispatcher&>(dispatcher);
    const Body* a =
        self.physics->bodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const Body* b =
        self.physics->bodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    const auto* objectA = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Without an algorithm the pair has not been through the narrow phase. A pair settled in this
    // block gets none, so it comes back here on the next step and costs no contact record.
    if (a && b && (a->trigger || b->trigger) && pair.m_algorithm == nullptr) {
        const int overlap = a->enabled && b->enabled && dispatcher.needsCollision(objectA, objectB)
                                ? boxRoundOverlap(objectA, objectB)
                                : -2;
        // -2 means one side is off or the two may not collide, so there is nothing to do; -1 means
        // the shapes are not a box and a round one, and falls through to Bullet.
        if (overlap == -2) return;
        if (overlap >= 0) {
            if (overlap == 1) self.overlaps.emplace_back(objectA, objectB);
            return;
        }
    }
    const bool idle = a && b && (!a->enabled || !b->enabled || (a->fixed() && b->fixed()));
    // The first pass goes to Bullet, which makes the algorithm and its contact record. Once a
    // record exists an idle pair stops here; without one it goes on to the default callback.
    if (idle && pair.m_algorithm) {
        self.manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(self.manifolds);
        if (self.manifolds.size() > 0) return;
    }
    defaultNearCallback(pair, dispatcher, info);
}

// ---- Detour, set up and used as the navigation module does ---------------------------------------

constexpr float kSnap[3] = {4.f, 3.f, 4.f};

// Owns a navmesh and the query over it. The query points into the mesh, so it is freed first; both
// calls accept null.
struct Mesh {
    std::uint32_t id = 0;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    ~Mesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// The trace names agents by their place in Navigation::agents. `index` is the crowd's own number,
// which can change when teleport() adds the agent again while its place here stays.
struct Agent {
    bool used = false;
    int index = -1;
    bool moving = false;
    // The values as recorded, kept because teleport() needs them to add the agent again and
    // because the crowd is not told the stopping distance.
    float params[8] = {};
    float destination[3] = {};
};

// The search ranges grow with the agent: radius 0.5 gives a neighbour range of 6 and a path range
// of 15. Fields not set stay zero, which selects query filter 0, the one snap() uses.
dtCrowdAgentParams detourParams(const float* v) {
    dtCrowdAgentParams d{};
    d.radius = v[tr::kParamsRadius];
    d.height = v[tr::kParamsHeight];
    d.maxAcceleration = v[tr::kParamsAcceleration];
    d.maxSpeed = v[tr::kParamsSpeed];
    d.collisionQueryRange = d.radius * 12.f;
    d.pathOptimizationRange = d.radius * 30.f;
    d.separationWeight = 2.f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    return d;
}

struct Navigation {
    std::vector<std::unique_ptr<Mesh>> meshes;
    dtCrowd* crowd = nullptr;
    std::vector<Agent> agents;
    // Room for 64 path corners of three floats each, reused by every pathLength() call so that
    // measuring a path does not allocate.
    std::array<float, 64 * 3> straight{};

    // Runs before the members are destroyed, so the crowd is gone before the mesh it walks on.
    ~Navigation() { dtFreeCrowd(crowd); }

    // Null for an unknown id. The callers use the result unchecked, so a trace must load a mesh
    // before it searches it or builds a crowd on it.
    Mesh* mesh(std::uint32_t id) {
        for (auto& m : meshes)
            if (m->id == id) return m.get();
        return nullptr;
    }

    bool load(const Record& r, std::string& error) {
        const std::string path = gNavDir + "/" + r.text;
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        engine::nav::NavFileHeader header;
        // The header's data size and its own length must add up to the file exactly, which rules
        // out both a cut-off file and trailing bytes before anything is copied.
        if (!engine::nav::NavFileHeader::decode(bytes.data(), bytes.size(), header) ||
            header.dataSize + engine::nav::NavFileHeader::kSize != bytes.size()) {
            error = path + ": not a baked navmesh";
            return false;
        }
        auto m = std::make_unique<Mesh>();
        m->id = r.b;
        m->mesh = dtAllocNavMesh();
        m->query = dtAllocNavMeshQuery();
        // Allocated with Detour's allocator because DT_TILE_FREE_DATA hands the block to the mesh,
        // which frees it with Detour's own call.
        auto* data = static_cast<unsigned char*>(dtAlloc(header.dataSize, DT_ALLOC_PERM));
        std::memcpy(data, bytes.data() + engine::nav::NavFileHeader::kSize, header.dataSize);
        if (dtStatusFailed(m->mesh->init(data, int(header.dataSize), DT_TILE_FREE_DATA)) ||
            dtStatusFailed(m->query->init(m->mesh, 2048))) {
            error = path + ": unusable";
            return false;
        }
        meshes.push_back(std::move(m));
        return true;
    }

    bool nearest(const Record& r) {
        Mesh* m = mesh(r.b);
        float out[3];
        dtPolyRef ref = 0;
        // Detour reports success with a zero reference when no polygon lies in the search box, so
        // both must hold. The point is compared only when one was found; otherwise it has no
        // meaning.
        const bool found =
            !dtStatusFailed(m->query->findNearestPoly(r.v, kSnap, &m->filter, &ref, out)) && ref;
        return found == (r.a != 0) && (!found || std::memcmp(out, r.v + 3, sizeof out) == 0);
    }

    // The record gives the number of agents, which sizes the crowd and the slot list alike. An
    // earlier crowd is freed first, and resetting the slots forgets its agents.
    void createCrowd(const Record& r) {
        dtFreeCrowd(crowd);
        crowd = dtAllocCrowd();
        crowd->init(int(r.a), 2.f, mesh(r.c)->mesh);
        agents.assign(r.a, Agent{});
    }

    // Searches with the crowd's own query and filter, so the polygon found is one its agents may
    // use. True only when there is a polygon.
    bool snap(const float* p, dtPolyRef& ref, float* out) {
        ref = 0;
        return dtStatusSucceed(
                   crowd->getNavMeshQuery()->findNearestPoly(p, kSnap, crowd->getFilter(0), &ref, out)) &&
               ref;
    }

    // Dropping the target alone would let the agent glide on while it brakes; clearing the three
    // velocities stops it where it stands, which then becomes its destination.
    void halt(Agent& a) {
        crowd->resetMoveTarget(a.index);
        dtCrowdAgent* ag = crowd->getEditableAgent(a.index);
        dtVset(ag->vel, 0.f, 0.f, 0.f);
        dtVset(ag->nvel, 0.f, 0.f, 0.f);
        dtVset(ag->dvel, 0.f, 0.f, 0.f);
        a.moving = false;
        dtVcopy(a.destination, ag->npos);
    }

    bool add(const Record& r) {
        int id = 0;
        while (id < int(agents.size()) && agents[std::size_t(id)].used) ++id;
        dtPolyRef ref;
        float at[3];
        // A refusal is an answer too: the trace notes it as -1, so failing here agrees with the
        // game only if the game failed as well. On success the slot number itself must match,
        // because later records use it.
        if (id == int(agents.size()) || !snap(r.v, ref, at)) return r.id == -1;
        const dtCrowdAgentParams p = detourParams(r.v);
        const int index = crowd->addAgent(at, &p);
        if (index < 0) return r.id == -1;
        Agent& a = agents[std::size_t(id)];
        a = Agent{};
        a.used = true;
        a.index = index;
        std::memcpy(a.params, r.v, sizeof a.params);
        dtVcopy(a.destination, at);
        return r.id == id;
    }

    void remove(const Record& r) {
        crowd->removeAgent(agents[std::size_t(r.id)].index);
        agents[std::size_t(r.id)] = Agent{};
    }

    void destination(const Record& r) {
        Agent& a = agents[std::size_t(r.id)];
        dtPolyRef ref;
        float at[3];
        // A point off the mesh, or one the crowd refuses, stops the agent instead of leaving it on
        // its old path. Nothing is returned; a difference shows in the distances and positions
        // checked later.
        if (!snap(r.v, ref, at) || !crowd->requestMoveTarget(a.index, ref, at)) {
            halt(a);
            return;
        }
        a.moving = true;
        dtVcopy(a.destination, at);
    }

    void teleport(const Record& r) {
        Agent& a = agents[std::size_t(r.id)];
        dtPolyRef ref;
        float at[3];
        // Looked up before the agent is removed, so that a point off the mesh leaves it where it
        // is and still on its way.
        if (!snap(r.v, ref, at)) return;
        // An agent is moved by removing it and adding it at the new place, which also discards its
        // path; hence moving is false and the new place is its destination.
        crowd->removeAgent(a.index);
        const dtCrowdAgentParams p = detourParams(a.params);
        a.index = crowd->addAgent(at, &p);
        a.moving = false;
        dtVcopy(a.destination, at);
    }

    void setParams(const Record& r) {
        Agent& a = agents[std::size_t(r.id)];
        std::memcpy(a.params, r.v, sizeof a.params);
        const dtCrowdAgentParams p = detourParams(a.params);
        crowd->updateAgentParameters(a.index, &p);
    }

    // The distance still to walk along the corridor, corner by corner. While the path is not
    // ready, or when no corners come back, it falls back on the straight line.
    float pathLength(const Agent& a) {
        const dtCrowdAgent* ag = crowd->getAgent(a.index);
        const float* target = ag->corridor.getTarget();
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0)
            return dtVdist(ag->npos, a.destination);
        int count = 0;
        const int most = int(straight.size() / 3);
        if (dtStatusFailed(crowd->getNavMeshQuery()->findStraightPath(
                ag->npos, target, ag->corridor.getPath(), ag->corridor.getPathCount(), straight.data(),
                nullptr, nullptr, &count, most)) ||
            count == 0)
            return dtVdist(ag->npos, target);
        // The legs are added up: corners (0,0,0), (3,0,0) and (3,0,4) for an agent at the first
        // give 0 + 3 + 4 = 7.
        float length = dtVdist(ag->npos, straight.data());
        for (int i = 1; i < count; ++i)
            length += dtVdist(&straight[std::size_t(i - 1) * 3], &straight[std::size_t(i) * 3]);
        // A full buffer may have cut the path short, so the rest is counted as a straight line
        // from the last corner to the target.
        if (count == most) length += dtVdist(&straight[std::size_t(count - 1) * 3], target);
        return length;
    }

    void update(float dt) {
        crowd->update(dt, nullptr);
        for (Agent& a : agents) {
            if (!a.used || !a.moving) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a.index);
            // A failed path search stops the agent. One still being worked out is left alone by
            // the next check, so a pending path is not taken for an arrival.
            if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                halt(a);
                continue;
            }
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
            // At least 0.05, because an agent with a stopping distance of 0 might not land exactly
            // on its target and would go on forever.
            const float stop = a.params[tr::kParamsStopping] > 0.05f ? a.params[tr::kParamsStopping] : 0.05f;
            // No path is shorter than the straight line, so this cheap test spares most path sums.
            // With stop 1.5, a target 1 away behind a wall passes it, but a walk of 6 around the
            // wall keeps the agent moving.
            if (dtVdist(ag->npos, ag->corridor.getTarget()) > stop) continue;
            if (pathLength(a) <= stop) halt(a);
        }
    }

    bool remaining(const Record& r) {
        const Agent& a = agents[std::size_t(r.id)];
        // An agent that has already stopped here counts as a difference whatever the number says.
        return a.moving && pathLength(a) == r.v[0];
    }

    bool position(const Record& r) {
        return std::memcmp(crowd->getAgent(agents[std::size_t(r.id)].index)->npos, r.v, 3 * sizeof(float)) ==
               0;
    }
};

// ---- the replay ----------------------------------------------------------------------------------

struct Replay {
    // Held by pointer because a WorldCreate record starts a fresh world, and because a Physics
    // cannot be moved.
    std::unique_ptr<Physics> physics;
    Navigation nav;
    std::uint64_t diverged = 0;
    std::string error;

    // Plays records [from, to) and returns where it stopped: after the record that ends a frame, on
    // the mark, or at `to`.
    std::size_t play(std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            const Record& r = gTrace[k];
            // Stays true for records that only give orders; those that carry an answer overwrite
            // it.
            bool same = true;
            switch (r.op) {
                case Op::Measure:
                    // Stops on the mark, not past it, so that the caller can see it was reached;
                    // the end of a frame is stepped over.
                    return k;
                case Op::FrameEnd:
                    return k + 1;
                case Op::FrameBegin:
                    break;
                case Op::WorldCreate:
                    physics = std::make_unique<Physics>();
                    physics->world.setGravity(vecOf(r.v));
                    break;
                case Op::BodyCreate:
                    physics->create(r);
                    break;
                case Op::BodyDestroy:
                    physics->destroy(r.id);
                    break;
                case Op::BodyEnable:
                    physics->enable(r);
                    break;
                case Op::BodySetPose:
                    physics->setPose(r);
                    break;
                case Op::BodyMoveKinematic:
                    physics->moveKinematic(r);
                    break;
                case Op::BodyGetPose:
                    same = physics->getPose(r);
                    break;
                case Op::BodyAddForce:
                    physics->addForce(r);
                    break;
                case Op::BodySetVelocity:
                    physics->setVelocity(r);
                    break;
                case Op::BodySetSpin:
                    physics->setSpin(r);
                    break;
                case Op::SetGravity:
                    physics->setGravity(r);
                    break;
                case Op::Step:
                    same = physics->step(r.v[0]) == r.a;
                    break;
                case Op::Raycast:
                    same = physics->raycast(r);
                    break;
                case Op::SetFilterMask:
                    physics->setFilterMask(r);
                    break;
                case Op::NavMeshLoad:
                    // Returning `to` ends the caller's loop, and the error text tells this end
                    // from an ordinary one.
                    if (!nav.load(r, error)) return to;
                    break;
                case Op::NavNearest:
                    same = nav.nearest(r);
                    break;
                case Op::CrowdCreate:
                    nav.createCrowd(r);
                    break;
                case Op::CrowdDestroy:
                    dtFreeCrowd(nav.crowd);
                    // Cleared so that ~Navigation or a later CrowdCreate does not free the same
                    // crowd again.
                    nav.crowd = nullptr;
                    break;
                case Op::AgentAdd:
                    same = nav.add(r);
                    break;
                case Op::AgentRemove:
                    nav.remove(r);
                    break;
                case Op::AgentDestination:
                    nav.destination(r);
                    break;
                case Op::AgentStop:
                    nav.halt(nav.agents[std::size_t(r.id)]);
                    break;
                case Op::AgentTeleport:
                    nav.teleport(r);
                    break;
                case Op::AgentParams:
                    nav.setParams(r);
                    break;
                case Op::CrowdUpdate:
                    nav.update(r.v[0]);
                    break;
                case Op::AgentRemaining:
                    same = nav.remaining(r);
                    break;
                case Op::AgentPosition:
                    same = nav.position(r);
                    break;
            }
            // Each difference is counted; the first ten are also printed when FLOOR_DEBUG is set.
            // The count must stay ahead of the environment check, or it would depend on the
            // variable.
            if (!same && ++diverged <= 10 && std::getenv("FLOOR_DEBUG"))
                std::fprintf(stderr, "diverged at %zu: op %u id %d\n", k, unsigned(r.op), r.id);
        }
        return to;
    }
};

// Nearest rank: of 3000 values, p 0.5 picks index 1500 and p 0.99 index 2969. The list must not be
// empty and comes back reordered, which does not disturb a second call.
double percentile(std::vector<double>& v, double p) {
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// Loads the trace once and replays everything up to its mark (the scene's bodies, the navmesh, the
// warm-up fight); the position of the first measured record, or 0 with `error` set.
std::size_t replayToMark(Replay& replay, std::string& error) {
    if (gTrace.empty() && !loadTrace(error)) return 0;
    const std::size_t end = gTrace.size();
    std::size_t at = 0;
    while (at < end && gTrace[at].op != Op::Measure && replay.error.empty()) at = replay.play(at, end);
    if (!replay.error.empty() || at >= end) {
        error = replay.error.empty() ? "the trace has no measured part" : replay.error;
        return 0;
    }
    // The first record after the mark. It is at least 1 even if the mark comes first, which leaves
    // 0 free to mean failure.
    return at + 1;
}

// Plays the next frame's records from `at` and moves `at` past them; false when the trace has no
// more frames.
bool playFrame(Replay& replay, std::size_t& at) {
    // Records between frames are passed over unplayed: a timed frame holds just what the game did
    // inside it.
    const std::size_t end = gTrace.size();
    while (at < end && gTrace[at].op != Op::FrameBegin) ++at;
    if (at >= end) return false;
    at = replay.play(at, end);
    return true;
}

// Not inlined: its name is what the instruction count is taken inside (`--frames=N`).
[[gnu::noinline]] int countedFrames(Replay& replay, std::size_t at, int frames) {
    int played = 0;
    while (played < frames && playFrame(replay, at)) ++played;
    return played;
}

int playCounted(const char* count) {
    const int frames = std::atoi(count);
    auto replay = std::make_unique<Replay>();
    std::string error;
    // A count below 1, which is also what atoi makes of a word, skips the loading and goes
    // straight to the error.
    const std::size_t at = frames < 1 ? 0 : replayToMark(*replay, error);
    if (at == 0) {
        std::fprintf(stderr, "floor_bench: %s\n",
                     frames < 1 ? "--frames needs a number above 0" : error.c_str());
        return 2;
    }
    const int played = countedFrames(*replay, at, frames);
    // Too few frames would make the instruction count per frame wrong, so a short trace fails with
    // status 1, as differing answers do below; a set-up failure gives 2.
    if (played != frames) {
        std::fprintf(stderr, "floor_bench: the trace has %d measured frames, not %d\n", played, frames);
        return 1;
    }
    std::printf("%d frames replayed in countedFrames, %llu answers unlike the game's\n", played,
                static_cast<unsigned long long>(replay->diverged));
    return replay->diverged == 0 ? 0 : 1;
}

// Each repetition builds its own Replay and plays the warm-up before the loop, so all start from
// the same state and the set-up stays out of the timings.
void BM_FloorFrame(benchmark::State& state) {
    auto replay = std::make_unique<Replay>();
    std::string error;
    std::size_t at = replayToMark(*replay, error);
    if (at == 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::size_t end = gTrace.size();
    std::vector<double> micros;
    // More than the 3000 iterations asked for, so that push_back does not allocate between timed
    // frames.
    micros.reserve(4096);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        while (at < end && gTrace[at].op != Op::FrameBegin) ++at;
        // The search for the next frame is done before the clock starts, which leaves playFrame
        // nothing to look for and catches the end of the trace before an empty frame could be
        // timed.
        if (at >= end) {
            state.SkipWithError("the trace has fewer frames than asked for");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        playFrame(*replay, at);
        const auto stop = std::chrono::steady_clock::now();
        ++frames;
        micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    state.counters["median_frame_us"] = percentile(micros, 0.5);
    state.counters["p99_frame_us"] = percentile(micros, 0.99);
    // Counts from the start of the replay, so a difference in the warm-up shows here as well.
    state.counters["diverged"] = static_cast<double>(replay->diverged);
    state.counters["frames"] = static_cast<double>(frames);
}

// As many frames as fight_bench measures; the trace holds exactly those.
BENCHMARK(BM_FloorFrame)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", benchstats::largest)
    ->ComputeStatistics("min", benchstats::smallest)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Own options are taken out and the rest moved down, because the benchmark library would
    // reject them as unrecognized: `--nav=D --benchmark_filter=X` leaves the filter as argv[1] and
    // argc 2.
    int kept = 1;
    const char* counted = nullptr;
    for (int k = 1; k < argc; ++k) {
        if (std::strncmp(argv[k], "--trace=", 8) == 0)
            gTracePath = argv[k] + 8;
        else if (std::strncmp(argv[k], "--nav=", 6) == 0)
            gNavDir = argv[k] + 6;
        else if (std::strncmp(argv[k], "--frames=", 9) == 0)
            counted = argv[k] + 9;
        else
            argv[kept++] = argv[k];
    }
    argc = kept;
    // Acted on after the whole command line is read, so --trace and --nav count even when they
    // follow --frames.
    if (counted) return playCounted(counted);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
