// How one navigation agent moves. Distances in metres, speeds in metres per second.
#pragma once

namespace engine::nav {

struct AgentParams {
    float radius = 0.4f;
    float height = 1.8f;
    float speed = 3.5f;
    float acceleration = 8.f;
    // The agent stops (velocity exactly zero, destination dropped) once the path left is this short.
    float stoppingDistance = 0.f;
    // Degrees per second. The crowd only moves agents; turning to face the velocity is the owner's
    // job, and this is the rate it should use.
    float angularSpeed = 120.f;
};

}  // namespace engine::nav
