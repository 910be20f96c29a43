// Map: [ids and bodies] [world set-up] [create/destroy/enable] [poses and velocities]
//      [step: drag, trigger entries] [ray casts] [layer matrix]
#include "physics/PhysicsWorld.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "core/LibraryTrace.h"
#include "core/Log.h"
#include "physics/BulletShape.h"
#include "physics/SegmentBox.h"
#include "physics/TriggerTracker.h"

namespace engine::physics {
namespace {

// An id is a slot index + 1 in the low bits and the slot's generation in the high bits. A slot
// whose generation runs out is retired rather than recycled, so an id never comes back.
constexpr int kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1u;
constexpr std::uint32_t kMaxGeneration = (1u << (32 - kIndexBits)) - 1u;
constexpr int kLayerCount = 32;
constexpr std::size_t kExpectedBodies = 256;

btVector3 toBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion toBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Vec3 toVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

Quat unitOf(Quat rotation) {
    return glm::length(rotation) > 0.f ? glm::normalize(rotation) : Quat(1.f, 0.f, 0.f, 0.f);
}

btTransform toTransform(Vec3 position, Quat rotation) {
    return btTransform(toBt(unitOf(rotation)), toBt(position));
}

std::int32_t slotOf(BodyId id) {
    return std::int32_t(id & kIndexMask) - 1;
}

// A pose as the trace keeps it: position, then the quaternion the library was given (the matrix
// it makes of one does not give the same one back exactly).
void putPose(float* v, Vec3 position, Quat rotation) {
    const Quat q = unitOf(rotation);
    trace::put(v, position.x, position.y, position.z);
    v[3] = q.x, v[4] = q.y, v[5] = q.z, v[6] = q.w;
}

void tracePose(trace::Op op, BodyId id, Vec3 position, Quat rotation) {
    putPose(trace::record(op, slotOf(id))->v, position, rotation);
}

bool validLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

// Whether the two shapes' bounds overlap where the objects are now.
bool boundsOverlap(const btCollisionObject* a, const btCollisionObject* b) {
    btVector3 minA, maxA, minB, maxB;
    a->getCollisionShape()->getAabb(a->getWorldTransform(), minA, maxA);
    b->getCollisionShape()->getAabb(b->getWorldTransform(), minB, maxB);
    return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

// Whether a box and a capsule or sphere overlap where they are now: 1 or 0, or -1 when the pair is
// of other shapes. A trigger needs only that answer, and the library's general convex test with its
// penetration depth is the dearest part of a step where strike volumes sink deep into bodies.
int boxRoundOverlap(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) std::swap(a, b);
    const btCollisionShape* round = b->getCollisionShape();
    if (a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return -1;
    float halfHeight = 0.f, radius = 0.f;
    if (round->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(round);
        if (capsule->getUpAxis() != 1) return -1;
        halfHeight = capsule->getHalfHeight();
        radius = capsule->getRadius();
    } else if (round->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        radius = static_cast<const btSphereShape*>(round)->getRadius();
    } else {
        return -1;
    }
    const btTransform& box = a->getWorldTransform();
    const btTransform& body = b->getWorldTransform();
    const btVector3 top = box.invXform(body * btVector3(0.f, halfHeight, 0.f));
    const btVector3 bottom = box.invXform(body * btVector3(0.f, -halfHeight, 0.f));
    const btVector3 half = static_cast<const btBoxShape*>(a->getCollisionShape())->getHalfExtentsWithMargin();
    return segmentBoxDistanceSquared(Vec3(top.x(), top.y(), top.z()),
                                     Vec3(bottom.x(), bottom.y(), bottom.z()),
                                     Vec3(half.x(), half.y(), half.z())) < radius * radius
               ? 1
               : 0;
}

// The library's pools of contact manifolds and pair algorithms, made and touched in full up front:
// its default of 4,096 of each is 5 MB resident for a scene whose busiest moment (sixteen fighters
// crowding one another) holds a few hundred. Beyond a pool the library allocates as usual.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

// The solver's work arrays start at the size of a busy scene, so a new high in contacts does not
// make the library grow them in the middle of one.
struct Solver : btSequentialImpulseConstraintSolver {
    Solver() {
        m_tmpSolverBodyPool.reserve(int(kExpectedBodies));
        m_tmpSolverContactConstraintPool.reserve(int(4 * kExpectedBodies));
        m_tmpSolverContactFrictionConstraintPool.reserve(int(8 * kExpectedBodies));
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(int(kExpectedBodies));
        m_orderTmpConstraintPool.reserve(int(4 * kExpectedBodies));
        m_orderFrictionConstraintPool.reserve(int(8 * kExpectedBodies));
    }
};

}  // namespace

// [ids and bodies]
struct PhysicsWorld::Impl {
    // What the pair filter reads of a body (enabled, rigid, the trigger and kinematic flags) sits
    // in its first cache line: the broad phase reaches bodies in no particular order.
    struct alignas(64) Body {
        std::uint32_t generation = 1;
        bool live = false;
        bool enabled = true;
        // The same object when it has a rigid body (dynamic or kinematic), else null.
        btRigidBody* rigid = nullptr;
        BodyDesc desc;
        BulletShape shape;
        std::unique_ptr<btCollisionObject> object;

        bool isDynamic() const { return rigid != nullptr && !desc.kinematic; }
        // Neither pushed by anything nor reporting anything: a pair of these has nothing to do.
        bool isFixed() const { return !isDynamic() && !desc.trigger; }
        // A disabled trigger stays in the library's world and is only ignored: hit volumes are
        // switched every frame, and taking one out and putting it back allocates each time.
        bool inWorld() const { return enabled || desc.trigger; }
    };

    // Two kinds of pair skip the narrow phase: a switched-off trigger's (it keeps its pairs, so
    // switching allocates nothing, and a hit volume deep inside its own body is the dearest
    // test of the step), and a pair of fixed bodies (walls, floors: the layer masks replace the
    // library's own static-versus-static rule, so that rule is restated here). A pair is tested
    // as usual until the library has made its contact manifold: manifolds are made in the order
    // pairs are first tested, and that order is the order contacts reach the solver, so skipping
    // leaves every step's outcome as it was.
    // A trigger pair of a box and a capsule or sphere is tested here, without the library's
    // contact manifold: the overlaps found are kept for collectTriggerEntries.
    struct Dispatcher : btCollisionDispatcher {
        const Impl* impl = nullptr;
        btManifoldArray manifolds;
        std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> overlaps;
        int tested = 0;
        explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
            setNearCallback(&Dispatcher::nearCallback);
            manifolds.reserve(8);
            overlaps.reserve(kExpectedBodies);
            // The library's list of live contact manifolds grows by doubling at each new high; a
            // crowd of fighters reaches dozens of them.
            m_manifoldsPtr.reserve(int(4 * kExpectedBodies));
        }
        static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
            auto& self = static_cast<Dispatcher&>(dispatcher);
            const Body* a =
                self.impl->bodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
            const Body* b =
                self.impl->bodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
            const auto* objectA = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* objectB = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (a != nullptr && b != nullptr && (a->desc.trigger || b->desc.trigger) &&
                pair.m_algorithm == nullptr) {
                const int overlap = a->enabled && b->enabled && dispatcher.needsCollision(objectA, objectB)
                                        ? boxRoundOverlap(objectA, objectB)
                                        : -2;
                if (overlap == -2) return;
                if (overlap >= 0) {
                    ++self.tested;
                    if (overlap == 1) self.overlaps.emplace_back(objectA, objectB);
                    return;
                }
            }
            const bool idle = a != nullptr && b != nullptr &&
                              (!a->enabled || !b->enabled || (a->isFixed() && b->isFixed()));
            if (idle && pair.m_algorithm != nullptr) {
                self.manifolds.resize(0);
                pair.m_algorithm->getAllContactManifolds(self.manifolds);
                if (self.manifolds.size() > 0) return;
            }
            if (dispatcher.needsCollision(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                                          static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
                ++self.tested;
            defaultNearCallback(pair, dispatcher, info);
        }
    };

    btDefaultCollisionConfiguration config{poolSizes()};
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    Solver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Declared after the world, but every object leaves the world in ~Impl before it is freed.
    std::vector<Body> bodies;
    std::vector<std::uint32_t> freeSlots;
    std::array<std::uint32_t, kLayerCount> layerMasks;
    TriggerTracker tracker;
    std::vector<TriggerEntry> entries;

    Impl();
    ~Impl();

    static BodyId makeId(std::uint32_t index, std::uint32_t generation) {
        return (generation << kIndexBits) | (index + 1u);
    }
    static BodyId idOf(const Body& body, std::uint32_t index) { return makeId(index, body.generation); }

    const Body* find(BodyId id) const {
        std::uint32_t slot = id & kIndexMask;
        if (slot == 0 || slot > bodies.size()) return nullptr;
        const Body& body = bodies[slot - 1];
        return body.live && body.generation == (id >> kIndexBits) ? &body : nullptr;
    }
    Body* find(BodyId id) { return const_cast<Body*>(std::as_const(*this).find(id)); }

    // Looks a body up for a public call, logging a stale or unknown id.
    const Body* get(BodyId id, const char* operation) const {
        const Body* body = find(id);
        if (body == nullptr) logf(LogLevel::Warning, "physics", "%s: no body %u", operation, id);
        return body;
    }
    Body* get(BodyId id, const char* operation) {
        return const_cast<Body*>(std::as_const(*this).get(id, operation));
    }

    const Body* bodyOf(const btCollisionObject* object) const {
        int index = object->getUserIndex();
        return index >= 0 && std::size_t(index) < bodies.size() ? &bodies[std::size_t(index)] : nullptr;
    }
    BodyId idOf(const btCollisionObject* object) const {
        return makeId(std::uint32_t(object->getUserIndex()), bodyOf(object)->generation);
    }

    void addToWorld(Body& body) {
        std::size_t layer = std::size_t(body.desc.layer);
        int group = int(1u << layer);
        int mask = body.desc.raysOnly ? 0 : int(layerMasks[layer]);
        // Rigid bodies must go through addRigidBody to be stepped.
        if (body.rigid != nullptr) {
            world.addRigidBody(body.rigid, group, mask);
        } else {
            world.addCollisionObject(body.object.get(), group, mask);
        }
    }

    void clearContacts(const btCollisionObject* object) {
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getBody0() == object || manifold->getBody1() == object) manifold->clearManifold();
        }
    }
    // Wakes a sleeping dynamic body; changes that leave it at rest leave it asleep.
    static void wake(Body& body) {
        if (body.isDynamic()) body.rigid->activate(true);
    }

    void applyDrag(float dt);
    void collectTriggerEntries();
    // A trigger pair found touching by the step: an overlap for the tracker, each trigger's way.
    void addOverlap(const btCollisionObject* a, const btCollisionObject* b) {
        // A contact point can outlive the overlap it stood for: after a jump of position (a
        // teleport, a respawn, the console's `move`) the library may keep it while the bodies are
        // apart, and a body coming back would not be a fresh entry. The bounds must overlap too.
        if (!boundsOverlap(a, b)) return;
        if (bodyOf(a)->desc.trigger) tracker.addOverlap(idOf(a), idOf(b));
        if (bodyOf(b)->desc.trigger) tracker.addOverlap(idOf(b), idOf(a));
    }
};

// [world set-up]
PhysicsWorld::Impl::Impl() {
    dispatcher.impl = this;
    world.setGravity(btVector3(0.f, -9.81f, 0.f));
    if (trace::sink) [[unlikely]]
        trace::put(trace::record(trace::Op::WorldCreate)->v, 0.f, -9.81f, 0.f);
    layerMasks.fill(~0u);
    bodies.reserve(kExpectedBodies);
    freeSlots.reserve(kExpectedBodies);
    entries.reserve(kExpectedBodies);
}

PhysicsWorld::Impl::~Impl() {
    for (Body& body : bodies) {
        if (body.live && body.inWorld()) world.removeCollisionObject(body.object.get());
    }
}

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// [create/destroy/enable]
BodyId PhysicsWorld::create(const BodyDesc& descIn, Vec3 position, Quat rotation) {
    Impl& w = *m_impl;
    BodyDesc desc = descIn;
    if (!validLayer(desc.layer)) {
        logf(LogLevel::Warning, "physics", "layer %d is out of 0..31, using 0", desc.layer);
        desc.layer = 0;
    }
    bool rigid = desc.dynamic || desc.kinematic;
    if (desc.dynamic && !desc.kinematic && !(std::isfinite(desc.mass) && desc.mass > 0.f)) {
        logf(LogLevel::Warning, "physics", "dynamic body mass %g is not positive, using 1",
             double(desc.mass));
        desc.mass = 1.f;
    }

    std::uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else if (w.bodies.size() < kIndexMask) {
        index = std::uint32_t(w.bodies.size());
        w.bodies.emplace_back();
    } else {
        logError("physics", "the world is full, body not created");
        return 0;
    }

    Impl::Body& body = w.bodies[index];
    body.live = true;
    body.enabled = true;
    body.desc = desc;
    body.shape = BulletShape::build(desc.shape);
    btTransform pose = toTransform(position, rotation);
    btCollisionShape* shape = body.shape.root.get();

    if (rigid) {
        float mass = desc.kinematic ? 0.f : desc.mass;
        btVector3 inertia(0.f, 0.f, 0.f);
        if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        // Drag is applied after the step in the game's own form, so the library's damping stays off.
        info.m_linearDamping = 0.f;
        info.m_angularDamping = 0.f;
        auto* rb = new btRigidBody(info);
        body.object.reset(rb);
        body.rigid = rb;
        if (desc.kinematic) {
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            rb->setAngularFactor(btVector3(desc.freezeRotationX ? 0.f : 1.f, desc.freezeRotationY ? 0.f : 1.f,
                                           desc.freezeRotationZ ? 0.f : 1.f));
            if (!desc.useGravity) {
                rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                rb->setGravity(btVector3(0.f, 0.f, 0.f));
            }
        }
    } else {
        body.object = std::make_unique<btCollisionObject>();
        body.object->setCollisionShape(shape);
        body.object->setWorldTransform(pose);
        body.rigid = nullptr;
    }

    btCollisionObject* object = body.object.get();
    object->setUserIndex(int(index));
    if (desc.trigger) {
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // A dynamic body at rest may sleep: it wakes when pushed, touched, moved or given a velocity.
    // Triggers and kinematic bodies stay awake, so a pair of a trigger and a sleeping body is still
    // tested (a body resting inside a trigger that switches on is reported).
    // A fixed collider sleeps from the start, as the library does with its own static bodies: a
    // pair with a sleeping body then waits until that body wakes.
    if (desc.trigger || desc.kinematic)
        object->forceActivationState(DISABLE_DEACTIVATION);
    else if (!rigid)
        object->forceActivationState(ISLAND_SLEEPING);

    w.addToWorld(body);
    if (trace::sink) [[unlikely]] {
        trace::Record* r = trace::record(trace::Op::BodyCreate, std::int32_t(index));
        r->a = std::uint32_t(desc.shape.kind == ShapeKind::Box       ? trace::kBox
                             : desc.shape.kind == ShapeKind::Capsule ? trace::kCapsule
                                                                     : trace::kSphere) |
               (desc.trigger ? trace::kTrigger : 0u) | (desc.dynamic ? trace::kDynamic : 0u) |
               (desc.kinematic ? trace::kKinematic : 0u) | (desc.freezeRotationX ? trace::kFreezeX : 0u) |
               (desc.freezeRotationY ? trace::kFreezeY : 0u) | (desc.freezeRotationZ ? trace::kFreezeZ : 0u) |
               (desc.useGravity ? trace::kGravity : 0u) | (desc.raysOnly ? trace::kRaysOnly : 0u);
        r->b = std::uint32_t(object->getBroadphaseHandle()->m_collisionFilterGroup);
        r->c = std::uint32_t(object->getBroadphaseHandle()->m_collisionFilterMask);
        const ShapeDesc& s = desc.shape;
        trace::put(r->v + trace::kCreateHalfExtents, s.halfExtents.x, s.halfExtents.y, s.halfExtents.z);
        r->v[trace::kCreateRadius] = s.radius;
        r->v[trace::kCreateHeight] = s.height;
        trace::put(r->v + trace::kCreateCenter, s.center.x, s.center.y, s.center.z);
        r->v[trace::kCreateMass] = desc.mass;
        r->v[trace::kCreateDrag] = desc.drag;
        r->v[trace::kCreateAngularDrag] = desc.angularDrag;
        putPose(r->v + trace::kCreatePose, position, rotation);
    }
    return Impl::idOf(body, index);
}

void PhysicsWorld::destroy(BodyId id) {
    Impl& w = *m_impl;
    Impl::Body* body = w.get(id, "destroy");
    if (body == nullptr) return;
    if (trace::sink) [[unlikely]]
        trace::record(trace::Op::BodyDestroy, slotOf(id));
    if (body->inWorld()) w.world.removeCollisionObject(body->object.get());
    w.tracker.forget(id);
    body->object.reset();
    body->rigid = nullptr;
    body->shape = BulletShape{};
    body->live = false;
    std::uint32_t index = (id & kIndexMask) - 1u;
    if (body->generation < kMaxGeneration) {
        ++body->generation;
        w.freeSlots.push_back(index);
    }
}

bool PhysicsWorld::isValid(BodyId id) const {
    return m_impl->find(id) != nullptr;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Impl& w = *m_impl;
    Impl::Body* body = w.get(id, "setEnabled");
    if (body == nullptr || body->enabled == enabled) return;
    body->enabled = enabled;
    if (trace::sink) [[unlikely]] {
        trace::Record* r = trace::record(trace::Op::BodyEnable, slotOf(id));
        r->a = enabled ? 1u : 0u;
        r->b = 1u << std::size_t(body->desc.layer);
        r->c = body->desc.raysOnly ? 0u : w.layerMasks[std::size_t(body->desc.layer)];
    }
    if (body->desc.trigger) {
        // Forgetting who was inside makes a body that still overlaps a fresh entry once enabled.
        // Its pairs skip the narrow phase while it is off, so their contact points go too: the
        // first step after it comes back sees only what overlaps then.
        if (!enabled) {
            w.tracker.forget(id);
            w.clearContacts(body->object.get());
        }
        return;
    }
    if (enabled) {
        w.addToWorld(*body);
        body->object->activate(true);
    } else {
        w.world.removeCollisionObject(body->object.get());
        w.tracker.forget(id);
        // Outside the world nothing would clear a force added this frame; it must not wait for
        // the body to come back.
        if (body->rigid != nullptr) body->rigid->clearForces();
    }
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    const Impl::Body* body = m_impl->find(id);
    return body != nullptr && body->enabled;
}

// [poses and velocities]
void PhysicsWorld::setTransform(BodyId id, Vec3 position, Quat rotation) {
    Impl& w = *m_impl;
    Impl::Body* body = w.get(id, "setTransform");
    if (body == nullptr) return;
    btTransform pose = toTransform(position, rotation);
    if (trace::sink) [[unlikely]]
        tracePose(trace::Op::BodySetPose, id, position, rotation);
    if (body->rigid != nullptr) {
        // Moves the interpolation pose too, so a kinematic body sees no motion to push with.
        body->rigid->setCenterOfMassTransform(pose);
    } else {
        body->object->setWorldTransform(pose);
    }
    Impl::wake(*body);
    // Ray casts right after a teleport must see the new place.
    if (body->inWorld()) w.world.updateSingleAabb(body->object.get());
}

void PhysicsWorld::moveKinematic(BodyId id, Vec3 position, Quat rotation) {
    Impl& w = *m_impl;
    Impl::Body* body = w.get(id, "moveKinematic");
    if (body == nullptr) return;
    if (!body->desc.kinematic) {
        setTransform(id, position, rotation);
        return;
    }
    // Only the target pose: the next step derives the sweep velocity from the previous pose.
    body->object->setWorldTransform(toTransform(position, rotation));
    if (trace::sink) [[unlikely]]
        tracePose(trace::Op::BodyMoveKinematic, id, position, rotation);
    if (body->inWorld()) w.world.updateSingleAabb(body->object.get());
}

void PhysicsWorld::getTransform(BodyId id, Vec3& position, Quat& rotation) const {
    const Impl::Body* body = m_impl->get(id, "getTransform");
    if (body == nullptr) {
        position = Vec3(0.f);
        rotation = Quat(1.f, 0.f, 0.f, 0.f);
        return;
    }
    const btTransform& pose = body->object->getWorldTransform();
    position = toVec(pose.getOrigin());
    rotation = toQuat(pose.getRotation());
    if (trace::sink) [[unlikely]] {
        float* v = trace::record(trace::Op::BodyGetPose, slotOf(id))->v;
        trace::put(v, position.x, position.y, position.z);
        v[3] = rotation.x, v[4] = rotation.y, v[5] = rotation.z, v[6] = rotation.w;
    }
}

void PhysicsWorld::addForce(BodyId id, Vec3 force) {
    Impl::Body* body = m_impl->get(id, "addForce");
    // A disabled body is outside the world, where the library would never clear the force.
    if (body == nullptr || !body->isDynamic() || !body->enabled) return;
    if (trace::sink) [[unlikely]]
        trace::put(trace::record(trace::Op::BodyAddForce, slotOf(id))->v, force.x, force.y, force.z);
    if (force != Vec3(0.f)) Impl::wake(*body);
    body->rigid->applyCentralForce(toBt(force));
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const Impl::Body* body = m_impl->get(id, "velocity");
    return body != nullptr && body->rigid != nullptr ? toVec(body->rigid->getLinearVelocity()) : Vec3(0.f);
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 velocity) {
    Impl::Body* body = m_impl->get(id, "setVelocity");
    if (body == nullptr || !body->isDynamic()) return;
    const btVector3 v = toBt(velocity);
    if (trace::sink) [[unlikely]]
        trace::put(trace::record(trace::Op::BodySetVelocity, slotOf(id))->v, v.x(), v.y(), v.z());
    if (v != body->rigid->getLinearVelocity()) Impl::wake(*body);
    body->rigid->setLinearVelocity(v);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const Impl::Body* body = m_impl->get(id, "angularVelocity");
    return body != nullptr && body->rigid != nullptr ? toVec(body->rigid->getAngularVelocity()) : Vec3(0.f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 velocity) {
    Impl::Body* body = m_impl->get(id, "setAngularVelocity");
    if (body != nullptr && body->isDynamic()) {
        if (trace::sink) [[unlikely]]
            trace::put(trace::record(trace::Op::BodySetSpin, slotOf(id))->v, velocity.x, velocity.y,
                       velocity.z);
        const btVector3 v = toBt(velocity) * body->rigid->getAngularFactor();
        if (v != body->rigid->getAngularVelocity()) Impl::wake(*body);
        body->rigid->setAngularVelocity(v);
    }
}

bool PhysicsWorld::isAwake(BodyId id) const {
    const Impl::Body* body = m_impl->get(id, "isAwake");
    return body != nullptr && (!body->isDynamic() || body->object->isActive());
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    m_impl->world.setGravity(toBt(gravity));
    if (trace::sink) [[unlikely]]
        trace::put(trace::record(trace::Op::SetGravity)->v, gravity.x, gravity.y, gravity.z);
    for (Impl::Body& body : m_impl->bodies)
        if (body.live && body.enabled) Impl::wake(body);
}
Vec3 PhysicsWorld::gravity() const {
    return toVec(m_impl->world.getGravity());
}

// [step: drag, trigger entries]
void PhysicsWorld::step(float dt) {
    Impl& w = *m_impl;
    w.entries.clear();
    if (!(std::isfinite(dt) && dt > 0.f)) {
        logf(LogLevel::Warning, "physics", "step of %g s skipped", double(dt));
        return;
    }
    w.dispatcher.tested = 0;
    w.dispatcher.overlaps.clear();
    std::size_t traced = 0;
    if (trace::sink) [[unlikely]] {
        traced = trace::sink->size();
        trace::record(trace::Op::Step)->v[0] = dt;
    }
    // maxSubSteps 0: exactly one step of dt, the engine already runs a fixed-step clock.
    w.world.stepSimulation(dt, 0);
    w.applyDrag(dt);
    w.collectTriggerEntries();
    if (trace::sink) [[unlikely]]
        (*trace::sink)[traced].a = std::uint32_t(w.entries.size());
}

void PhysicsWorld::Impl::applyDrag(float dt) {
    btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* rb = moving[i];
        if (rb->isKinematicObject()) continue;
        const BodyDesc& desc = bodyOf(rb)->desc;
        if (desc.drag != 0.f) rb->setLinearVelocity(rb->getLinearVelocity() * (1.f / (1.f + desc.drag * dt)));
        if (desc.angularDrag != 0.f) {
            rb->setAngularVelocity(rb->getAngularVelocity() * (1.f / (1.f + desc.angularDrag * dt)));
        }
    }
}

void PhysicsWorld::Impl::collectTriggerEntries() {
    // A trigger pair of other shapes than a box and a round one has a manifold once tested; it
    // overlaps when one of its contact points has no gap (bounding boxes alone would report near
    // misses). The box-and-round pairs the dispatcher found overlapping follow.
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const Body* bodyA = bodyOf(a);
        const Body* bodyB = bodyOf(b);
        // Disabled triggers are still in the library's world; they see nothing and are not seen.
        if (!bodyA->enabled || !bodyB->enabled) continue;
        bool aTrigger = bodyA->desc.trigger;
        bool bTrigger = bodyB->desc.trigger;
        if (!aTrigger && !bTrigger) continue;
        bool touching = false;
        for (int c = 0; c < manifold->getNumContacts() && !touching; ++c) {
            touching = manifold->getContactPoint(c).getDistance() < 0.f;
        }
        if (!touching) continue;
        addOverlap(a, b);
    }
    for (const auto& [a, b] : dispatcher.overlaps) addOverlap(a, b);
    for (const TriggerPair& pair : tracker.finishStep()) {
        entries.push_back(
            {pair.trigger, pair.other, find(pair.trigger)->desc.user, find(pair.other)->desc.user});
    }
}

int PhysicsWorld::narrowPhaseTests() const {
    return m_impl->dispatcher.tested;
}

std::span<const TriggerEntry> PhysicsWorld::triggerEntries() const {
    return m_impl->entries;
}

// [ray casts]
namespace {

// The nearest hit among bodies whose layer is in the mask, skipping triggers unless asked.
template <class World>
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const World& w, const btVector3& from, const btVector3& to, std::uint32_t mask,
                     bool triggers)
        : ClosestRayResultCallback(from, to), world(w), layerMask(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* body = world.bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (body == nullptr || !body->enabled || (body->desc.trigger && !hitTriggers)) return false;
        return ((layerMask >> body->desc.layer) & 1u) != 0;
    }

    const World& world;
    std::uint32_t layerMask;
    bool hitTriggers;
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                           RayHit& hit, bool hitTriggers) const {
    hit = RayHit{};
    float length = glm::length(direction);
    if (!(length > 0.f && std::isfinite(length) && maxDistance > 0.f && std::isfinite(maxDistance)))
        return false;
    const Impl& w = *m_impl;
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + direction * (maxDistance / length));
    LayerRayCallback<Impl> callback(w, from, to, layerMask, hitTriggers);
    w.world.rayTest(from, to, callback);
    if (trace::sink) [[unlikely]] {
        trace::Record* r = trace::record(trace::Op::Raycast);
        trace::put(r->v, from.x(), from.y(), from.z());
        trace::put(r->v + 3, to.x(), to.y(), to.z());
        r->a = layerMask;
        r->b = hitTriggers ? 1u : 0u;
        r->c = callback.hasHit() ? 1u : 0u;
        if (callback.hasHit()) {
            r->id = callback.m_collisionObject->getUserIndex();
            r->v[6] = callback.m_closestHitFraction;
            trace::put(r->v + 7, callback.m_hitPointWorld.x(), callback.m_hitPointWorld.y(),
                       callback.m_hitPointWorld.z());
        }
    }
    if (!callback.hasHit()) return false;
    hit.body = w.idOf(callback.m_collisionObject);
    hit.user = w.bodyOf(callback.m_collisionObject)->desc.user;
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.point = toVec(callback.m_hitPointWorld);
    hit.normal = toVec(callback.m_hitNormalWorld.normalized());
    return true;
}

// [layer matrix]
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    Impl& w = *m_impl;
    if (!validLayer(a) || !validLayer(b)) {
        logf(LogLevel::Warning, "physics", "setLayerCollision: layers %d, %d out of 0..31", a, b);
        return;
    }
    if (layersCollide(a, b) == collide) return;
    auto set = [&](int row, int column) {
        std::uint32_t bit = 1u << column;
        w.layerMasks[std::size_t(row)] =
            collide ? (w.layerMasks[std::size_t(row)] | bit) : (w.layerMasks[std::size_t(row)] & ~bit);
    };
    set(a, b);
    set(b, a);
    // Pairs already found keep colliding until their proxies are rebuilt with the new mask.
    for (Impl::Body& body : w.bodies) {
        if (!body.live || !body.inWorld() || (body.desc.layer != a && body.desc.layer != b)) continue;
        body.object->getBroadphaseHandle()->m_collisionFilterMask =
            body.desc.raysOnly ? 0 : int(w.layerMasks[std::size_t(body.desc.layer)]);
        if (trace::sink) [[unlikely]]
            trace::record(trace::Op::SetFilterMask, body.object->getUserIndex())->c =
                std::uint32_t(body.object->getBroadphaseHandle()->m_collisionFilterMask);
        w.world.refreshBroadphaseProxy(body.object.get());
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return false;
    return ((m_impl->layerMasks[std::size_t(a)] >> b) & 1u) != 0;
}

}  // namespace engine::physics
