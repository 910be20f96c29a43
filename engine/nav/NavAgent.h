// Walks its object over the active navigation mesh. The object follows the agent every frame, and
// the agent follows the object when something else moved it (physics, the console, code).
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "nav/AgentParams.h"
#include "reflect/Registry.h"

namespace engine::nav {

class NavSystem;

class NavAgent : public Component {
  public:
    float speed = 3.5f;
    float acceleration = 8.f;
    // Degrees per second, turning about Y to face the way it walks.
    float angularSpeed = 120.f;
    float stoppingDistance = 0.f;
    float radius = 0.4f;
    bool updateRotation = true;

    // Kept while no mesh is active: the agent sets off once one is.
    void setDestination(Vec3 target);
    // The last destination asked for; the object's position if none was.
    Vec3 destination() const;
    // Exactly zero when stopped, waiting for a mesh, or disabled.
    Vec3 velocity() const;
    bool hasPath() const;
    // Stops where it is.
    void resetPath();
    // Along the path; 0 when stopped.
    float remainingDistance() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    AgentParams params() const;
    static void reflect(TypeBuilder<NavAgent>& t);

  private:
    friend class NavSystem;
    NavSystem* system() const;

    int crowdId_ = -1;  // -1: not in a crowd (no mesh yet, or no mesh near the object)
    bool registered_ = false;
    bool hasDestination_ = false;
    // Asked to go somewhere and not there yet; a teleported agent asks again.
    bool wantsToMove_ = false;
    Vec3 destination_{0.f};
    // The horizontal velocity last given to the object's body: physics moving it by that much is
    // the agent's own walk, not a push.
    Vec3 bodyVelocity_{0.f};
    // Where the object was when no mesh could be found under it; tried again once it moves.
    Vec3 failedAt_{0.f};
    bool failed_ = false;
};

}  // namespace engine::nav
