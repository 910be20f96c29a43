// The bridge between scene objects and the physics world: colliders become bodies, objects moved
// from outside carry their bodies along, moving bodies carry their objects, and trigger entries
// found during a step reach game code only after it.
//
// Create it before the World it is added to (or remove it first): colliders call it while their
// objects are torn down.
#pragma once

#include <cstdint>
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"
#include "core/System.h"
#include "physics/PhysicsTypes.h"
#include "physics/PhysicsWorld.h"
#include "physics/Raycast.h"

namespace engine::physics {

class Collider;
class Rigidbody;

class PhysicsSystem : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }

    // (1) bodies follow objects moved from outside, (2) step, (3) moving bodies write their objects,
    // (4) trigger entries are dispatched.
    void fixedStep(float dt) override;
    void objectTeleported(GameObject& object) override;

    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit) const;

    // The body of the first collider of `object` that has one; 0 when there is none.
    BodyId bodyOf(const GameObject& object) const;
    BodyId bodyOf(const Collider& collider) const;

    // The collider lifecycle; called by Collider.
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void colliderDestroyed(Collider& collider);

    // Bodies carry their collider's handle as their user value.
    static std::uint64_t userOf(Handle h) { return (std::uint64_t(h.index) << 32) | h.generation; }
    static Handle handleOf(std::uint64_t user) {
        return Handle{std::uint32_t(user >> 32), std::uint32_t(user & 0xffffffffu)};
    }

  private:
    // Which of the collider classes a record's collider is, for reading its shape's own fields
    // without asking the collider to build a shape: Other is always described again.
    enum class Fields : std::uint8_t { Other, Box, Sphere, Capsule };
    // A rigid body's fields that go into its body's description.
    struct Motion {
        float mass = 0.f, drag = 0.f, angularDrag = 0.f;
        bool useGravity = false, isKinematic = false;
        bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
    };
    // The collider's, its object's and its rigid body's fields a body's description is made from.
    struct Inputs {
        Fields fields = Fields::Other;
        bool isTrigger = false;
        bool raysOnly = false;
        bool moves = false;
        int layer = 0;
        Vec3 center{0.f};
        Vec3 extent{0.f};  // a box's size; a sphere's radius; a capsule's radius and height
        Vec3 scale{1.f};
        const Rigidbody* rigidbody = nullptr;
        Motion motion;
    };

    struct Record {
        Handle collider;  // null while the record is free
        BodyId body = 0;
        BodyDesc desc;
        // The shape's center from the object's origin (scaled, object space). Bodies sit at their
        // shape's center rather than holding an offset shape: rotation and mass centre where the
        // shape is, and offset shapes would make the library allocate for every new contact pair.
        Vec3 offset{0.f};
        bool enabled = false;
        // A static collider seen moving is kinematic from then on, so it pushes what it meets.
        bool moves = false;
        // The object's pose as physics last placed it or wrote it: anything else is an outside move.
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        // What the step last compared the object's pose by, when it compared it with the one above
        // (stamp 0: not since that was set). A fixed collider's object has not moved while its pose
        // stamp reads the same, and the object's other colliders read that stamp again for almost
        // nothing. A moving collider's object is compared by what its world pose is made of, its
        // parent's stamp and its own local values, which tell the same without having its world
        // matrix made again only to be compared.
        struct PoseSeen {
            std::uint64_t stamp = 0;  // the object's own (fixed), or its parent's (moving; or kRoot)
            const GameObject* parent = nullptr;
            Vec3 position{0.f};
            Quat rotation{1.f, 0.f, 0.f, 0.f};
            Vec3 scale{1.f};
        } poseSeen;
        bool byParts = false;  // moving: dynamic or kinematic, as last built
        Vec3 scaleSeen{1.f};   // the object's world scale when its pose was last compared
        // The object's rigid body as last looked up, and how many components the object had then:
        // components are only ever added, so the answer holds until that number changes.
        Rigidbody* rigidbody = nullptr;
        std::size_t componentsSeen = 0;
        // What the body was last described from, bit for bit: while every field reads the same,
        // describe() would answer what it answered then.
        Inputs inputs;
    };

    // The first Rigidbody on the collider's object, looked up again only when it gained components.
    static Rigidbody* rigidbodyOf(Record& record, const Collider& collider);
    BodyDesc describe(const Collider& collider, const Record& record, const Rigidbody* rb, Vec3 worldScale,
                      Vec3& offset) const;
    // Whether the collider's and rigid body's fields and the object's layer read as they did when the
    // body was last described; the object's pose and scale are the caller's to compare.
    static bool fieldsUnchanged(const Record& record, const Collider& collider, const Rigidbody* rb);
    static void remember(Record& record, const Collider& collider, const Rigidbody* rb, Vec3 scale);
    void build(Record& record, const Collider& collider, const BodyDesc& desc, Vec3 offset);
    // Where the body of `record` goes for an object at this pose.
    static Vec3 bodyPosition(const Record& record, Vec3 objectPosition, Quat objectRotation) {
        return objectPosition + objectRotation * record.offset;
    }
    void followObject(Record& record, Collider& collider);
    // `posed`: the object's pose is as last compared; else `stamp` is what it compares by now.
    void followChange(Record& record, Collider& collider, Rigidbody* rb, bool posed, std::uint64_t stamp);
    void writeBack(Record& record, Collider& collider);
    void dispatchTriggerEntries();
    const Record* recordOf(const Collider& collider) const;
    Record* recordOf(const Collider& collider);
    void listEnabled(int record, bool on);

    PhysicsWorld world_;
    std::vector<Record> records_;
    std::vector<int> freeRecords_;
    // The enabled records' indices, ascending: a step visits only these, in record order.
    std::vector<int> enabledRecords_;
    // Entries copied out of the world, so callbacks that add or remove bodies cannot disturb them.
    std::vector<TriggerEntry> entries_;
};

}  // namespace engine::physics
