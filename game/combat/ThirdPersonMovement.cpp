/*
 * Turns the two movement axes into a direction on the ground plane, relative to the tagged main
 * camera, once per fixed step. That one direction sets both the rigid body's horizontal velocity
 * and the heading the object turns to. The dead zone and the health check feed a single flag that
 * gates walking, turning and the animator's running parameter together.
 */
#include "combat/ThirdPersonMovement.h"

#include "Names.h"
#include "anim/AnimatorComponent.h"
#include "combat/HealthScript.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "physics/Rigidbody.h"

namespace game {
namespace {

// Unit vector along the ground; a camera looking straight down leaves almost no length to divide
// by, so the fallback is returned.
engine::Vec3 flatten(engine::Vec3 v, engine::Vec3 fallback) {
    v.y = 0.f;
    float len = glm::length(v);
    return len > 1e-4f ? v / len : fallback;
}

}  // namespace

void ThirdPersonMovement::fixedUpdate() {
    const auto& input = engine::input::Input::get();
    float h = input.axis(names::kMoveHorizontalAxis);
    float v = input.axis(names::kMoveVerticalAxis);

    engine::Vec3 forward(0, 0, 1), right(1, 0, 0);
    if (engine::GameObject* cam = world().findByTag(names::kMainCameraTag)) {
        forward = flatten(cam->forward(), forward);
        right = flatten(cam->right(), right);
    }
    engine::Vec3 move = forward * v + right * h;
    float amount = glm::length(move);
    // Both axes at 1 give a length of 1.41, cut back to 1 so diagonals are no faster; shorter
    // input keeps its length and walks slower.
    if (amount > 1.f) {
        move /= amount;
        amount = 1.f;
    }
    // A fallen fighter stays where it fell.
    if (auto* health = gameObject().getComponent<HealthScript>(); health && health->HitPoints <= 0.f)
        amount = 0.f;
    bool moving = amount > deadZone;

    if (auto* body = gameObject().getComponent<engine::physics::Rigidbody>()) {
        // Without input the body is left to physics, so a blow's knockback plays out.
        if (moving) {
            engine::Vec3 vel = body->velocity();
            engine::Vec3 goal = move * moveSpeed;
            // The vertical speed is kept, so walking doesn't cancel a fall.
            body->setVelocity(engine::Vec3(goal.x, vel.y, goal.z));
        }
    }
    if (moving) {
        engine::Quat goal = engine::lookRotation(move);
        float angle = glm::degrees(glm::angle(glm::inverse(gameObject().rotation()) * goal));
        float step = turnSpeed * world().fixedDeltaTime();
        // The share of the remaining angle that one step may cover: 14.4 degrees allowed out of 90
        // gives 0.16.
        float t = angle > 1e-3f ? std::min(1.f, step / angle) : 1.f;
        gameObject().setRotation(engine::slerpClamped(gameObject().rotation(), goal, t));
    }
    if (auto* anim = gameObject().getComponent<engine::anim::AnimatorComponent>())
        anim->setBool(names::kRunningBool, moving);
}

void ThirdPersonMovement::reflect(engine::TypeBuilder<ThirdPersonMovement>& t) {
    t.field("moveSpeed", &ThirdPersonMovement::moveSpeed);
    t.field("turnSpeed", &ThirdPersonMovement::turnSpeed);
    t.field("deadZone", &ThirdPersonMovement::deadZone);
}

}  // namespace game
