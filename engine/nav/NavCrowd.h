// Agents walking a NavMesh together: paths, steering, avoiding each other. Agents are named by small
// integer ids that stay valid until removeAgent (a teleport keeps the id).
#pragma once

#include <memory>

#include "core/Math.h"
#include "nav/AgentParams.h"
#include "nav/NavMesh.h"

namespace engine::nav {

class NavCrowd {
  public:
    // The mesh must outlive the crowd.
    explicit NavCrowd(const NavMesh& mesh, int maxAgents = 8);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Placed on the closest point of the mesh; -1 when the crowd is full or no mesh is near.
    int addAgent(Vec3 position, const AgentParams& params);
    void removeAgent(int id);
    bool isValid(int id) const;

    // Heads for the closest point of the mesh to target (a target inside a pillar becomes the ground
    // beside it). With no mesh near the target the agent stops.
    void setDestination(int id, Vec3 target);
    // Stops at once: velocity exactly zero, destination dropped.
    void stop(int id);
    // Puts the agent down at the closest mesh point to position, stopped. Keeps the id.
    void teleport(int id, Vec3 position);
    void setParams(int id, const AgentParams& params);
    const AgentParams& params(int id) const;

    Vec3 position(int id) const;
    // Exactly (0,0,0) while stopped.
    Vec3 velocity(int id) const;
    // The snapped destination while moving; the position once stopped.
    Vec3 destination(int id) const;
    bool hasPath(int id) const;
    // Along the path; 0 when stopped.
    float remainingDistance(int id) const;

    // Moves every agent; dt <= 0 does nothing. Allocates nothing.
    void update(float dt);

  private:
    int addAgentNow(Vec3 position, const AgentParams& params);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
