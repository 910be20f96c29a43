// Map: [helpers] [lifecycle of collider bodies] [fixed step] [trigger entries] [queries]
#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "core/Log.h"
#include "core/SameBits.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace engine::physics {
namespace {

// [helpers]
constexpr std::size_t kExpectedColliders = 256;
// Closer than this the object has not been moved: reading a child's world pose back through its
// parent's matrices is not exact.
constexpr float kPositionTolerance = 1e-5f;
constexpr float kRotationTolerance = 1e-6f;
// The parent stamp of a root object: no pose stamp is ever 0 or this.
constexpr std::uint64_t kRoot = ~std::uint64_t(0);

// Scales multiply down the hierarchy; shear from rotated, non-uniformly scaled parents is ignored.
Vec3 worldScale(const GameObject& object) {
    Vec3 s(1.f);
    for (const GameObject* o = &object; o; o = o->parent()) s *= glm::abs(o->localScale);
    return s;
}

bool sameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.height == b.height && a.center == b.center;
}

// The fields a rigid body gives, beyond being dynamic or kinematic.
bool sameMotion(const BodyDesc& a, const BodyDesc& b) {
    return a.mass == b.mass && a.drag == b.drag && a.angularDrag == b.angularDrag &&
           a.freezeRotationX == b.freezeRotationX && a.freezeRotationY == b.freezeRotationY &&
           a.freezeRotationZ == b.freezeRotationZ && a.useGravity == b.useGravity;
}

// Everything but `user`, which never changes for one collider.
bool sameDesc(const BodyDesc& a, const BodyDesc& b) {
    return sameShape(a.shape, b.shape) && a.trigger == b.trigger && a.dynamic == b.dynamic &&
           a.kinematic == b.kinematic && sameMotion(a, b) && a.layer == b.layer && a.raysOnly == b.raysOnly;
}

bool isDynamic(const BodyDesc& d) {
    return d.dynamic && !d.kinematic;
}

Collider* resolveCollider(Handle h) {
    return static_cast<Collider*>(HandleTable::resolve(h));
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
    records_.reserve(kExpectedColliders);
    freeRecords_.reserve(kExpectedColliders);
    enabledRecords_.reserve(kExpectedColliders);
    entries_.reserve(kExpectedColliders);
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders that outlive us must not reach for records that are gone.
    for (Record& r : records_)
        if (Collider* c = resolveCollider(r.collider)) c->record_ = -1;
}

// [lifecycle of collider bodies]
// Inline, like fieldsUnchanged: both run for every collider on every step.
[[gnu::always_inline]] inline Rigidbody* PhysicsSystem::rigidbodyOf(Record& record,
                                                                    const Collider& collider) {
    const GameObject& object = collider.gameObject();
    if (record.componentsSeen != object.components().size()) {
        record.componentsSeen = object.components().size();
        record.rigidbody = object.getComponent<Rigidbody>();
    }
    return record.rigidbody;
}

BodyDesc PhysicsSystem::describe(const Collider& collider, const Record& record, const Rigidbody* rb,
                                 Vec3 scale, Vec3& offset) const {
    const GameObject& object = collider.gameObject();
    BodyDesc d;
    d.shape = collider.shape(scale);
    offset = d.shape.center;
    d.shape.center = Vec3(0.f);
    d.trigger = collider.isTrigger;
    d.raysOnly = collider.raysOnly && !collider.isTrigger;
    d.layer = object.layer();
    d.user = userOf(collider.handle());
    if (rb) {
        d.kinematic = rb->isKinematic;
        d.dynamic = !rb->isKinematic;
        d.mass = rb->mass;
        d.drag = rb->drag;
        d.angularDrag = rb->angularDrag;
        d.useGravity = rb->useGravity;
        d.freezeRotationX = rb->freezeRotationX;
        d.freezeRotationY = rb->freezeRotationY;
        d.freezeRotationZ = rb->freezeRotationZ;
    } else {
        d.kinematic = collider.isTrigger || record.moves;
    }
    return d;
}

// Every collider is checked on every step and almost none has changed: its fields are compared
// with the ones its body was described from, without building a description.
[[gnu::always_inline]] inline bool PhysicsSystem::fieldsUnchanged(const Record& r, const Collider& collider,
                                                                  const Rigidbody* rb) {
    const Inputs& in = r.inputs;
    if (collider.isTrigger != in.isTrigger || collider.raysOnly != in.raysOnly ||
        collider.gameObject().layer() != in.layer || !sameBits(collider.center, in.center) ||
        rb != in.rigidbody)
        return false;
    switch (in.fields) {
        case Fields::Box:
            if (!sameBits(static_cast<const BoxCollider&>(collider).size, in.extent)) return false;
            break;
        case Fields::Sphere:
            if (!sameBits(static_cast<const SphereCollider&>(collider).radius, in.extent.x)) return false;
            break;
        case Fields::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            if (!sameBits(capsule.radius, in.extent.x) || !sameBits(capsule.height, in.extent.y))
                return false;
            break;
        }
        case Fields::Other:
            return false;
    }
    if (!rb) return true;
    const Motion& m = in.motion;
    return sameBits(rb->mass, m.mass) && sameBits(rb->drag, m.drag) &&
           sameBits(rb->angularDrag, m.angularDrag) && rb->useGravity == m.useGravity &&
           rb->isKinematic == m.isKinematic && rb->freezeRotationX == m.freezeRotationX &&
           rb->freezeRotationY == m.freezeRotationY && rb->freezeRotationZ == m.freezeRotationZ;
}

// Keeps what the record's body was just described from, at this world scale.
void PhysicsSystem::remember(Record& r, const Collider& collider, const Rigidbody* rb, Vec3 scale) {
    Inputs& in = r.inputs;
    in = Inputs{};
    in.isTrigger = collider.isTrigger;
    in.raysOnly = collider.raysOnly;
    in.moves = r.moves;
    in.layer = collider.gameObject().layer();
    in.center = collider.center;
    in.scale = scale;
    in.rigidbody = rb;
    if (rb)
        in.motion = Motion{rb->mass,
                           rb->drag,
                           rb->angularDrag,
                           rb->useGravity,
                           rb->isKinematic,
                           rb->freezeRotationX,
                           rb->freezeRotationY,
                           rb->freezeRotationZ};
    // The class itself, not one derived from it: another class may make its shape of more fields.
    const std::type_info& type = typeid(collider);
    if (type == typeid(BoxCollider)) {
        in.fields = Fields::Box;
        in.extent = static_cast<const BoxCollider&>(collider).size;
    } else if (type == typeid(SphereCollider)) {
        in.fields = Fields::Sphere;
        in.extent.x = static_cast<const SphereCollider&>(collider).radius;
    } else if (type == typeid(CapsuleCollider)) {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        in.fields = Fields::Capsule;
        in.extent = Vec3(capsule.radius, capsule.height, 0.f);
    }
    // A description unequal to itself (a NaN) is never the one the body has: made again every step.
    if (!sameDesc(r.desc, r.desc) || r.offset != r.offset) in.fields = Fields::Other;
}

// (Re)creates the record's body at its object's pose; a moving body keeps its velocity.
void PhysicsSystem::build(Record& record, const Collider& collider, const BodyDesc& desc, Vec3 offset) {
    Vec3 velocity(0.f), spin(0.f);
    bool keepMotion = record.body && isDynamic(record.desc) && isDynamic(desc);
    if (record.body) {
        if (keepMotion) {
            velocity = world_.velocity(record.body);
            spin = world_.angularVelocity(record.body);
        }
        world_.destroy(record.body);
    }
    const GameObject& object = collider.gameObject();
    record.desc = desc;
    record.offset = offset;
    record.position = object.position();
    record.rotation = object.rotation();
    record.poseSeen.stamp = 0;
    record.byParts = desc.dynamic || desc.kinematic;
    record.body =
        world_.create(desc, bodyPosition(record, record.position, record.rotation), record.rotation);
    if (!record.body) return;
    if (keepMotion) {
        world_.setVelocity(record.body, velocity);
        world_.setAngularVelocity(record.body, spin);
    }
    if (!record.enabled) world_.setEnabled(record.body, false);
}

const PhysicsSystem::Record* PhysicsSystem::recordOf(const Collider& collider) const {
    int k = collider.record_;
    if (k < 0 || std::size_t(k) >= records_.size() || records_[std::size_t(k)].collider != collider.handle())
        return nullptr;
    return &records_[std::size_t(k)];
}

PhysicsSystem::Record* PhysicsSystem::recordOf(const Collider& collider) {
    return const_cast<Record*>(std::as_const(*this).recordOf(collider));
}

void PhysicsSystem::listEnabled(int k, bool on) {
    auto at = std::lower_bound(enabledRecords_.begin(), enabledRecords_.end(), k);
    const bool listed = at != enabledRecords_.end() && *at == k;
    if (on && !listed) enabledRecords_.insert(at, k);
    if (!on && listed) enabledRecords_.erase(at);
}

void PhysicsSystem::colliderEnabled(Collider& collider) {
    if (Record* r = recordOf(collider)) {
        r->enabled = true;
        listEnabled(collider.record_, true);
        if (!r->body) return;
        // A push given while the body was off belongs to a moment that has passed.
        if (Rigidbody* rb = rigidbodyOf(*r, collider)) rb->takeForce();
        world_.setEnabled(r->body, true);
        // It may have been moved while it was off; it comes back where its object is now.
        r->position = collider.gameObject().position();
        r->rotation = collider.gameObject().rotation();
        r->poseSeen.stamp = 0;
        world_.setTransform(r->body, bodyPosition(*r, r->position, r->rotation), r->rotation);
        return;
    }
    int k;
    if (!freeRecords_.empty()) {
        k = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        k = int(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[std::size_t(k)];
    r = Record{};
    r.collider = collider.handle();
    r.enabled = true;
    listEnabled(k, true);
    collider.record_ = k;
    Vec3 offset;
    const Rigidbody* rb = rigidbodyOf(r, collider);
    const Vec3 scale = worldScale(collider.gameObject());
    BodyDesc desc = describe(collider, r, rb, scale, offset);
    build(r, collider, desc, offset);
    remember(r, collider, rb, scale);
}

void PhysicsSystem::colliderDisabled(Collider& collider) {
    Record* r = recordOf(collider);
    if (!r || !r->enabled) return;
    r->enabled = false;
    listEnabled(collider.record_, false);
    if (r->body) world_.setEnabled(r->body, false);
}

void PhysicsSystem::colliderDestroyed(Collider& collider) {
    Record* r = recordOf(collider);
    if (!r) return;
    if (r->body) world_.destroy(r->body);
    *r = Record{};
    listEnabled(collider.record_, false);
    freeRecords_.push_back(collider.record_);
    collider.record_ = -1;
}

// [fixed step]
void PhysicsSystem::fixedStep(float dt) {
    // In record order, as if every record were visited: the order bodies are moved in is the
    // order the physics library sees them.
    {
        // Following only reads objects and writes bodies.
        const GameObject::PoseFreeze frozen;
        for (int k : enabledRecords_) {
            Record& r = records_[std::size_t(k)];
            if (Collider* c = resolveCollider(r.collider)) followObject(r, *c);
        }
    }
    world_.step(dt);
    for (int k : enabledRecords_) {
        Record& r = records_[std::size_t(k)];
        if (!r.body || !isDynamic(r.desc)) continue;
        if (Collider* c = resolveCollider(r.collider)) writeBack(r, *c);
    }
    dispatchTriggerEntries();
}

// Brings the body up to date with its collider's fields and its object's pose, then hands over the
// force game code gave since the last step.
[[gnu::always_inline]] inline void PhysicsSystem::followObject(Record& r, Collider& collider) {
    Rigidbody* rb = rigidbodyOf(r, collider);
    // Most colliders (walls, floors, crates) never move nor change: an unchanged pose and unchanged
    // fields are all there is to see of them.
    const GameObject& object = collider.gameObject();
    std::uint64_t stamp;
    bool posed;
    if (r.byParts) {
        const GameObject* parent = object.parent();
        stamp = parent ? parent->poseStamp() : kRoot;
        posed = stamp == r.poseSeen.stamp && parent == r.poseSeen.parent &&
                sameBits(object.localPosition, r.poseSeen.position) &&
                sameBits(object.localRotation, r.poseSeen.rotation) &&
                sameBits(object.localScale, r.poseSeen.scale);
    } else {
        stamp = object.poseStamp();
        posed = stamp == r.poseSeen.stamp;
    }
    if (!posed || !fieldsUnchanged(r, collider, rb)) followChange(r, collider, rb, posed, stamp);
    if (rb && r.body) {
        Vec3 force = rb->takeForce();
        if (force != Vec3(0.f)) world_.addForce(r.body, force);
    }
}

[[gnu::noinline]] void PhysicsSystem::followChange(Record& r, Collider& collider, Rigidbody* rb, bool posed,
                                                   std::uint64_t stamp) {
    GameObject& object = collider.gameObject();
    // The pose is only read again once something on the object's way up to the root changed.
    Vec3 position = r.position;
    Quat rotation = r.rotation;
    bool moved = false;
    if (!posed) {
        r.poseSeen.stamp = stamp;
        if (r.byParts) {
            r.poseSeen.parent = object.parent();
            r.poseSeen.position = object.localPosition;
            r.poseSeen.rotation = object.localRotation;
            r.poseSeen.scale = object.localScale;
        }
        r.scaleSeen = worldScale(object);
        position = object.position();
        rotation = object.rotation();
        moved = glm::length(position - r.position) > kPositionTolerance ||
                1.f - std::abs(glm::dot(rotation, r.rotation)) > kRotationTolerance;
    }
    if (moved && !r.desc.dynamic && !r.desc.kinematic) r.moves = true;

    // A static collider's first move and a new world scale only show where the pose was read.
    const bool same = r.body && r.inputs.moves == r.moves && sameBits(r.inputs.scale, r.scaleSeen) &&
                      fieldsUnchanged(r, collider, rb);
    if (!same) {
        Vec3 offset;
        BodyDesc desc = describe(collider, r, rb, r.scaleSeen, offset);
        const bool rebuild = !r.body || !sameDesc(desc, r.desc) || offset != r.offset;
        if (rebuild) build(r, collider, desc, offset);
        remember(r, collider, rb, r.scaleSeen);
        // A new body starts where its object is.
        if (rebuild) return;
    }
    if (moved) {
        Vec3 at = bodyPosition(r, position, rotation);
        if (r.desc.kinematic)
            world_.moveKinematic(r.body, at, rotation);
        else
            world_.setTransform(r.body, at, rotation);  // a dynamic body keeps its velocity
        r.position = position;
        r.rotation = rotation;
    }
}

void PhysicsSystem::writeBack(Record& r, Collider& collider) {
    GameObject& object = collider.gameObject();
    Vec3 position;
    Quat rotation;
    world_.getTransform(r.body, position, rotation);
    object.setPosition(position - rotation * r.offset);
    object.setRotation(rotation);
    // What the object reads back, not what was written: a parent's matrices round it.
    r.position = object.position();
    r.rotation = object.rotation();
    r.poseSeen.stamp = 0;
}

void PhysicsSystem::objectTeleported(GameObject& object) {
    for (Record& r : records_) {
        Collider* c = resolveCollider(r.collider);
        if (!c || !r.body) continue;
        bool inside = false;
        for (const GameObject* o = &c->gameObject(); o && !inside; o = o->parent()) inside = o == &object;
        if (!inside) continue;
        r.position = c->gameObject().position();
        r.rotation = c->gameObject().rotation();
        r.poseSeen.stamp = 0;
        // A teleport, not a sweep: a kinematic body pushes nothing on the way.
        world_.setTransform(r.body, bodyPosition(r, r.position, r.rotation), r.rotation);
    }
}

// [trigger entries]
void PhysicsSystem::dispatchTriggerEntries() {
    entries_.clear();
    for (const TriggerEntry& e : world_.triggerEntries()) entries_.push_back(e);
    for (const TriggerEntry& e : entries_) {
        Handle triggerHandle = handleOf(e.triggerUser);
        Handle otherHandle = handleOf(e.otherUser);
        Collider* trigger = resolveCollider(triggerHandle);
        if (!trigger) continue;
        GameObject& object = trigger->gameObject();
        // Index loop, re-checking both colliders before every call: a callback may destroy, disable
        // or deactivate either of them, or add components.
        for (std::size_t k = 0; k < object.components().size(); ++k) {
            trigger = resolveCollider(triggerHandle);
            Collider* other = resolveCollider(otherHandle);
            if (!trigger || !other || !trigger->isActiveAndEnabled() || !other->isActiveAndEnabled()) break;
            object.components()[k]->onTriggerEnter(*other);
        }
    }
}

// [queries]
BodyId PhysicsSystem::bodyOf(const Collider& collider) const {
    const Record* r = recordOf(collider);
    return r ? r->body : 0;
}

BodyId PhysicsSystem::bodyOf(const GameObject& object) const {
    for (const auto& c : object.components())
        if (auto* collider = componentAs<Collider>(c.get()))
            if (BodyId body = bodyOf(*collider)) return body;
    return 0;
}

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                            RaycastHit& hit) const {
    hit = RaycastHit{};
    RayHit found;
    if (!world_.raycast(origin, direction, maxDistance, layerMask, found)) return false;
    hit.collider = resolveCollider(handleOf(found.user));
    if (!hit.collider) return false;
    hit.distance = found.distance;
    hit.point = found.point;
    hit.normal = found.normal;
    return true;
}

}  // namespace engine::physics
