#include "combat/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "Names.h"
#include "combat/HealthScript.h"
#include "core/World.h"
#include "input/Input.h"
#include "physics/Raycast.h"
#include "platform/Platform.h"

namespace game {

float PlayerCamera::DampTowards(float current, float goal, float& velocity, float dampingTime, float dt) {
    float T = std::max(0.0001f, dampingTime);
    float omega = 2.f / T;
    float k = omega * dt;
    float e = 1.f / (1.f + k + 0.48f * k * k + 0.235f * k * k * k);
    float c = current - goal;
    float t = (velocity + omega * c) * dt;
    velocity = (velocity - omega * t) * e;
    float result = goal + (c + t) * e;
    // No overshoot: once past the goal, stop there.
    if ((goal - current > 0.f) == (result > goal)) {
        result = goal;
        velocity = 0.f;
    }
    return result;
}

engine::Vec3 PlayerCamera::DampTowards(engine::Vec3 current, engine::Vec3 goal, engine::Vec3& velocity,
                                       float dampingTime, float dt) {
    float T = std::max(0.0001f, dampingTime);
    float omega = 2.f / T;
    float k = omega * dt;
    float e = 1.f / (1.f + k + 0.48f * k * k + 0.235f * k * k * k);
    engine::Vec3 c = current - goal;
    engine::Vec3 t = (velocity + omega * c) * dt;
    velocity = (velocity - omega * t) * e;
    engine::Vec3 result = goal + (c + t) * e;
    if (glm::dot(goal - current, result - goal) > 0.f) {
        result = goal;
        velocity = engine::Vec3(0.f);
    }
    return result;
}

float PlayerCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return std::clamp(angle, min, max);
}

void PlayerCamera::start() {
    invoke("findPlayer", 1.0);
    engine::Platform::get().setCursorVisible(visibleMouseCursor);
    engine::Vec3 angles = engine::toEulerDegrees(gameObject().rotation());
    x = angles.y;
    y = angles.x;
}

void PlayerCamera::findPlayer() {
    if (engine::GameObject* player = world().findByTag(names::kPlayerTag)) target = player;
}

float PlayerCamera::LineOfSightDistance(engine::Vec3 origin, engine::Vec3 direction) const {
    engine::physics::RaycastHit hit;
    if (engine::physics::raycast(origin, direction, currentDistance,
                                 static_cast<std::uint32_t>(lineOfSightMask), hit))
        return hit.distance;
    return currentDistance;
}

engine::Vec3 PlayerCamera::SideClearance(engine::Vec3 origin, engine::Vec3 shift) const {
    const float length = glm::length(shift);
    if (length < 1e-4f) return engine::Vec3(0.f);
    const engine::Vec3 direction = shift / length;
    // The shift stops well short of what it meets: the line of sight is cast from where it ends, and
    // a view that grazes a post on its way back must still keep the camera out of it.
    engine::physics::RaycastHit hit;
    if (engine::physics::raycast(origin, direction, length + 0.3f,
                                 static_cast<std::uint32_t>(lineOfSightMask), hit))
        return direction * std::max(0.f, hit.distance - 0.3f);
    return shift;
}

void PlayerCamera::lateUpdate() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    const float dt = world().deltaTime();
    const auto& input = engine::input::Input::get();
    float h = input.axis(names::kLookHorizontalAxis);
    float v = input.axis(names::kLookVerticalAxis);
    // The look gain uses a fixed 0.02, not the frame time.
    x += h * xSpeed * 0.02f;
    y -= v * ySpeed * 0.02f;
    frame(followed->position(), h != 0.f || v != 0.f, dt);
    sideSway = DampTowards(sideSway, h / 5.f, sideSwayVelocity, 0.1f, dt);
    heightSway = DampTowards(heightSway, v / 5.f, heightSwayVelocity, 0.1f, dt);
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    currentDistance = DampTowards(currentDistance, std::clamp(y / 30.f, -100.f, 0.f) + cameraDistance,
                                  distanceVelocity, 0.2f, dt);
    xSmooth = DampTowards(xSmooth, x, xVelocity, smoothTime, dt);
    ySmooth = DampTowards(ySmooth, y, yVelocity, smoothTime, dt);
    zSmooth = DampTowards(zSmooth, z, zVelocity, smoothTime, dt);
    // Pulled in by a wall behind it, the camera tilts down towards the steepest pitch, as far as it
    // was pulled in: close over the fighter's shoulder a shallow view would pass over both heads.
    tilt_ = DampTowards(tilt_, pulledIn_ * std::max(0.f, yMaxLimit - ySmooth), tiltVelocity_, smoothTime, dt);
    orbitRotation = engine::eulerDegrees(engine::Vec3(ySmooth + tilt_, xSmooth, zSmooth));
    engine::Vec3 side = gameObject().rotation() * engine::Vec3(std::clamp(sideSway, -0.4f, 0.4f), 0.f, 0.f);
    pivotOffset = DampTowards(
        pivotOffset, side + engine::Vec3(0.f, targetOffset.y - std::clamp(heightSway, -0.2f, 0.2f), 0.f),
        pivotOffsetVelocity, smoothRotate, dt);
    engine::Vec3 back = orbitRotation * engine::Vec3(0.f, 0.f, -1.f);
    engine::Vec3 pivot = followed->position() + pivotOffset;
    // The sideways shift is taken along a ray of its own, and the line of sight cast from where it
    // ends, so that a shoulder view beside a wall stops in front of the wall as the view behind does.
    engine::Vec3 origin =
        pivot + SideClearance(pivot, orbitRotation * engine::Vec3(targetOffset.x * shoulder_, 0.f, 0.f));
    float d = LineOfSightDistance(origin, back);
    pulledIn_ = currentDistance > 1e-3f ? std::clamp(1.f - d / currentDistance, 0.f, 1.f) : 0.f;
    gameObject().setRotation(orbitRotation);
    gameObject().setPosition(origin + orbitRotation * engine::Vec3(0.f, 0.f, 0.1f) + d * back);
}

void PlayerCamera::frame(engine::Vec3 from, bool looking, float dt) {
    engine::GameObject* other = framingTarget.get();
    if (!other || !other->activeInHierarchy()) return;
    // Once the fight is decided the camera stays where it is: the end screens frame the fallen.
    const auto* health = other->getComponent<HealthScript>();
    const auto* own = target.get() ? target.get()->getComponent<HealthScript>() : nullptr;
    if ((health && health->HitPoints <= 0.f) || (own && own->HitPoints <= 0.f)) return;
    engine::Vec3 line = other->position() - from;
    line.y = 0.f;
    if (glm::length(line) > framingRange || glm::length(line) < 1e-3f) return;
    // The view settles aside of that line, the more the closer the fighters stand, on the side the
    // look left it (never swinging through the line, where the fighter would hide the enemy), and
    // the camera moves over the shoulder on that side: the two stand apart in the picture.
    const float lineYaw = glm::degrees(std::atan2(line.x, line.z));
    const float aside =
        std::min(framingAngle, glm::degrees(std::asin(std::min(1.f, framingSpread / glm::length(line)))));
    // x itself is never wrapped: the offsets are taken the short way round.
    // The side changes only once the look has carried the view well across the line, so that a
    // fighter standing on it does not make the camera hop from shoulder to shoulder.
    const float across = std::remainder(x - lineYaw, 360.f);
    if (across > aside * 0.5f) side_ = -1.f;
    if (across < -aside * 0.5f) side_ = 1.f;
    if (glm::length(line) < framingHold) {
        const float least = aside * 0.8f;
        if (side_ < 0.f && across < least) x += least - across;
        if (side_ > 0.f && across > -least) x -= least + across;
    }
    shoulder_ = DampTowards(shoulder_, side_, shoulderVelocity_, framingTime, dt);
    const float off = std::remainder(x - (lineYaw - side_ * aside), 360.f);
    restingFor_ = looking ? 0.f : restingFor_ + dt;
    if (looking || restingFor_ < framingDelay) {
        framingVelocity_ = 0.f;
        framingPitchVelocity_ = 0.f;
        return;
    }
    x = DampTowards(x, x - off, framingVelocity_, framingTime, dt);
    if (glm::length(line) < framingHold && y > framingPitch)
        y = DampTowards(y, framingPitch, framingPitchVelocity_, framingTime, dt);
}

void PlayerCamera::reflect(engine::TypeBuilder<PlayerCamera>& t) {
    t.field("target", &PlayerCamera::target);
    t.field("lineOfSightMask", &PlayerCamera::lineOfSightMask);
    t.field("smoothTime", &PlayerCamera::smoothTime);
    t.field("smoothRotate", &PlayerCamera::smoothRotate);
    t.field("xSpeed", &PlayerCamera::xSpeed);
    t.field("ySpeed", &PlayerCamera::ySpeed);
    t.field("yMinLimit", &PlayerCamera::yMinLimit);
    t.field("yMaxLimit", &PlayerCamera::yMaxLimit);
    t.field("cameraDistance", &PlayerCamera::cameraDistance);
    t.field("targetOffset", &PlayerCamera::targetOffset);
    t.field("visibleMouseCursor", &PlayerCamera::visibleMouseCursor);
    t.field("x", &PlayerCamera::x);
    t.field("y", &PlayerCamera::y);
    t.field("z", &PlayerCamera::z);
    t.field("xSmooth", &PlayerCamera::xSmooth);
    t.field("ySmooth", &PlayerCamera::ySmooth);
    t.field("zSmooth", &PlayerCamera::zSmooth);
    t.field("sideSway", &PlayerCamera::sideSway);
    t.field("heightSway", &PlayerCamera::heightSway);
    t.field("currentDistance", &PlayerCamera::currentDistance);
    t.field("xVelocity", &PlayerCamera::xVelocity);
    t.field("yVelocity", &PlayerCamera::yVelocity);
    t.field("zVelocity", &PlayerCamera::zVelocity);
    t.field("sideSwayVelocity", &PlayerCamera::sideSwayVelocity);
    t.field("heightSwayVelocity", &PlayerCamera::heightSwayVelocity);
    t.field("pivotOffsetVelocity", &PlayerCamera::pivotOffsetVelocity);
    t.field("distanceVelocity", &PlayerCamera::distanceVelocity);
    t.field("pivotOffset", &PlayerCamera::pivotOffset);
    t.field("framingTarget", &PlayerCamera::framingTarget);
    t.field("framingRange", &PlayerCamera::framingRange);
    t.field("framingDelay", &PlayerCamera::framingDelay);
    t.field("framingTime", &PlayerCamera::framingTime);
    t.field("framingAngle", &PlayerCamera::framingAngle);
    t.field("framingSpread", &PlayerCamera::framingSpread);
    t.field("framingHold", &PlayerCamera::framingHold);
    t.field("framingPitch", &PlayerCamera::framingPitch);
    t.op("findPlayer", &PlayerCamera::findPlayer);
}

}  // namespace game
