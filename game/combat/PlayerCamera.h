// The follow camera: finds the player fighter a second after the level starts, then orbits a pivot
// near it under the look control, every quantity eased by a critically damped step, and pulls in
// in front of anything on the line-of-sight layers. It also keeps the fight framed: with an opponent
// set and near, once the look control has been left alone for a moment the goal yaw eases onto the
// line from the fighter to the opponent.
#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "reflect/Registry.h"

namespace game {

class PlayerCamera : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;
    std::int32_t lineOfSightMask = 0;  // one bit per layer
    float smoothTime = 0.15f;
    float smoothRotate = 0.1f;
    float xSpeed = 150.f;
    float ySpeed = 150.f;
    float yMinLimit = -40.f;
    float yMaxLimit = 60.f;
    float cameraDistance = 2.5f;
    engine::Vec3 targetOffset{0.f};
    bool visibleMouseCursor = true;
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float xSmooth = 0.f;
    float ySmooth = 0.f;
    float zSmooth = 0.f;
    float sideSway = 0.f;
    float heightSway = 0.f;
    float currentDistance = 10.f;
    float xVelocity = 0.f;
    float yVelocity = 0.f;
    float zVelocity = 0.f;
    float sideSwayVelocity = 0.f;
    float heightSwayVelocity = 0.f;
    engine::Vec3 pivotOffsetVelocity{0.f};
    float distanceVelocity = 0.f;
    engine::Vec3 pivotOffset{0.f};
    engine::Quat orbitRotation{1.f, 0.f, 0.f, 0.f};
    // Framing, scene data: whom to keep in the picture with the fighter (none: the camera only
    // follows), within what distance, and how long the look control rests before the goal yaw eases
    // onto the line to it, with what damping time.
    engine::Ref<engine::GameObject> framingTarget;
    float framingRange = 10.f;
    float framingDelay = 0.4f;
    float framingTime = 0.35f;
    // How far aside of that line the view settles (degrees, at most), so that the two stand apart in
    // the picture by about `framingSpread` world units.
    float framingAngle = 0.f;
    float framingSpread = 0.f;
    // Within this distance the look cannot carry the view nearer the line than most of that angle:
    // pressed chest to chest, a view along it shows one fighter's back over the other.
    float framingHold = 0.f;
    // Within it, once the look rests, the view also eases up to no steeper than this pitch: from
    // high above, one fighter's arms reaching for the other lie over the other's chest.
    float framingPitch = 90.f;

    void start() override;
    void lateUpdate() override;
    void findPlayer();

    // The critically damped step; `velocity` is updated in place. dt is the scaled frame time.
    static float DampTowards(float current, float goal, float& velocity, float dampingTime, float dt);
    static engine::Vec3 DampTowards(engine::Vec3 current, engine::Vec3 goal, engine::Vec3& velocity,
                                    float dampingTime, float dt);
    static float ClampAngle(float angle, float min, float max);

    static void reflect(engine::TypeBuilder<PlayerCamera>& t);

  private:
    float LineOfSightDistance(engine::Vec3 origin, engine::Vec3 direction) const;
    void frame(engine::Vec3 from, bool looking, float dt);
    // How much of `shift` (a sideways move of the camera from `origin`) is clear of the colliders
    // that block the view.
    engine::Vec3 SideClearance(engine::Vec3 origin, engine::Vec3 shift) const;

    float restingFor_ = 0.f;
    float framingVelocity_ = 0.f;
    float framingPitchVelocity_ = 0.f;
    // Which side of the line the view settles on, 1 (over the right shoulder: the fighter left of
    // the enemy) or -1, and the damped shoulder the camera looks over.
    // How far the last line of sight was pulled in (0: not at all, 1: to the pivot), and the damped
    // extra pitch that follows it.
    float pulledIn_ = 0.f;
    float tilt_ = 0.f;
    float tiltVelocity_ = 0.f;
    float side_ = 1.f;
    float shoulder_ = 1.f;
    float shoulderVelocity_ = 0.f;
};

}  // namespace game
