/*
 * Gathers forces until they are taken and passes velocity reads and writes through to the physics
 * world. The body is looked up from the game object at each call and no handle is kept, so a call
 * made before a body exists does no harm: id 0 means none, a read gives zero and a write is
 * dropped.
 */
#include "physics/Rigidbody.h"

#include "core/World.h"
#include "physics/PhysicsSystem.h"
#include "physics/PhysicsWorld.h"

namespace engine::physics {

void Rigidbody::addForce(Vec3 force) {
    pendingForce_ += force;
}

// Empties the sum as it hands it over: forces of 3 and 4 along one axis come out once as 7, then
// as 0.
Vec3 Rigidbody::takeForce() {
    Vec3 f = pendingForce_;
    pendingForce_ = Vec3(0.f);
    return f;
}

Vec3 Rigidbody::velocity() const {
    PhysicsSystem* system = world().system<PhysicsSystem>();
    BodyId body = system ? system->bodyOf(gameObject()) : 0;
    return body ? system->world().velocity(body) : Vec3(0.f);
}

bool Rigidbody::hasBody() const {
    PhysicsSystem* system = world().system<PhysicsSystem>();
    return system && system->bodyOf(gameObject()) != 0;
}

void Rigidbody::setVelocity(Vec3 velocity) {
    PhysicsSystem* system = world().system<PhysicsSystem>();
    BodyId body = system ? system->bodyOf(gameObject()) : 0;
    if (body) system->world().setVelocity(body, velocity);
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("freezeRotationX", &Rigidbody::freezeRotationX);
    t.field("freezeRotationY", &Rigidbody::freezeRotationY);
    t.field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

}  // namespace engine::physics
