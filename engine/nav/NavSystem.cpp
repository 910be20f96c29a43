// Map: [meshes and surfaces] [agents joining and leaving] [each frame]
#include "nav/NavSystem.h"

#include <algorithm>
#include <cmath>

#include "core/ContentName.h"
#include "core/Log.h"
#include "core/World.h"
#include "nav/NavAgent.h"
#include "nav/NavMeshSurface.h"
#include "physics/Rigidbody.h"

namespace engine::nav {
namespace {

// Farther apart than this on the ground, the object was moved by something other than its agent.
constexpr float kFollowTolerance = 0.02f;
// A body whose horizontal velocity is this far from what the agent gave it is being pushed (an
// impulse, a collision): physics owns it until it slows down.
constexpr float kPushedMargin = 0.5f;
// Slower than this an agent keeps its heading rather than turning towards noise.
constexpr float kTurnSpeed = 0.05f;

float groundDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Vec3 ground(Vec3 v) {
    return Vec3(v.x, 0.f, v.z);
}

bool sameParams(const AgentParams& a, const AgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.speed == b.speed &&
           a.acceleration == b.acceleration && a.stoppingDistance == b.stoppingDistance &&
           a.angularSpeed == b.angularSpeed;
}

template <class T>
T* resolve(Handle h) {
    return static_cast<T*>(HandleTable::resolve(h));
}

// The rigid body that physics moves, if the agent's object has one.
physics::Rigidbody* movingBody(GameObject& object) {
    auto* rb = object.getComponent<physics::Rigidbody>();
    return rb && !rb->isKinematic && rb->hasBody() ? rb : nullptr;
}

}  // namespace

NavSystem::NavSystem(int maxAgents) : maxAgents_(maxAgents < 1 ? 1 : maxAgents) {
    agents_.reserve(std::size_t(maxAgents_));
    surfaces_.reserve(8);
}

NavSystem::~NavSystem() {
    for (Handle h : agents_)
        if (NavAgent* a = resolve<NavAgent>(h)) a->crowdId_ = -1, a->registered_ = false;
}

// [meshes and surfaces]
const NavMesh* NavSystem::meshNamed(const std::string& name) {
    for (const auto& [n, mesh] : meshes_)
        if (n == name) return mesh.get();
    std::unique_ptr<NavMesh> mesh;
    std::string error;
    if (!checkContentName("navmesh", name, error)) {
        logf(LogLevel::Warning, "nav", "%s; no navmesh", error.c_str());
    } else {
        std::string path = navDir_.empty() ? name + ".nav" : navDir_ + "/" + name + ".nav";
        mesh = NavMesh::load(path, error);
        if (!mesh) logf(LogLevel::Error, "nav", "navmesh %s: %s", name.c_str(), error.c_str());
    }
    meshes_.emplace_back(name, std::move(mesh));
    return meshes_.back().second.get();
}

void NavSystem::surfaceEnabled(NavMeshSurface& surface) {
    std::erase(surfaces_, surface.handle());
    surfaces_.push_back(surface.handle());
    useMesh(meshNamed(surface.mesh));
}

void NavSystem::surfaceDisabled(NavMeshSurface& surface) {
    std::erase(surfaces_, surface.handle());
    std::erase_if(surfaces_, [](Handle h) { return resolve<NavMeshSurface>(h) == nullptr; });
    NavMeshSurface* active = surfaces_.empty() ? nullptr : resolve<NavMeshSurface>(surfaces_.back());
    useMesh(active ? meshNamed(active->mesh) : nullptr);
}

// A new mesh means a new crowd: every agent is placed on it afresh and heads where it was going.
void NavSystem::useMesh(const NavMesh* mesh) {
    if (mesh == mesh_ && (crowd_ || !mesh)) return;
    for (Handle h : agents_)
        if (NavAgent* a = resolve<NavAgent>(h)) a->crowdId_ = -1, a->failed_ = false;
    crowd_.reset();
    mesh_ = mesh;
    if (!mesh_) return;
    crowd_ = std::make_unique<NavCrowd>(*mesh_, maxAgents_);
    for (Handle h : agents_)
        if (NavAgent* a = resolve<NavAgent>(h)) join(*a);
}

// [agents joining and leaving]
void NavSystem::agentEnabled(NavAgent& agent) {
    if (agent.registered_) return;
    agent.registered_ = true;
    agent.failed_ = false;
    agents_.push_back(agent.handle());
    join(agent);
}

void NavSystem::agentDisabled(NavAgent& agent) {
    if (crowd_ && agent.crowdId_ >= 0) crowd_->removeAgent(agent.crowdId_);
    agent.crowdId_ = -1;
    agent.registered_ = false;
    std::erase(agents_, agent.handle());
}

void NavSystem::join(NavAgent& agent) {
    if (!crowd_ || agent.crowdId_ >= 0) return;
    Vec3 at = agent.gameObject().position();
    agent.crowdId_ = crowd_->addAgent(at, agent.params());
    agent.bodyVelocity_ = Vec3(0.f);
    agent.failed_ = agent.crowdId_ < 0;
    agent.failedAt_ = at;
    if (agent.crowdId_ >= 0 && agent.wantsToMove_) crowd_->setDestination(agent.crowdId_, agent.destination_);
}

// [each frame]
void NavSystem::fixedStep(float dt) {
    physicsTime_ += dt;
}

void NavSystem::animate(float dt) {
    float physicsTime = physicsTime_;
    physicsTime_ = 0.f;
    // Paused: nothing moves, and nothing is judged to have been moved.
    if (!(dt > 0.f) || !crowd_) return;
    for (std::size_t k = 0; k < agents_.size(); ++k) {
        NavAgent* agent = resolve<NavAgent>(agents_[k]);
        if (!agent) continue;
        GameObject& object = agent->gameObject();
        if (agent->crowdId_ < 0) {
            // Off the mesh when it joined: it tries again once it has been moved.
            if (agent->failed_ && groundDistance(object.position(), agent->failedAt_) > kFollowTolerance)
                join(*agent);
            continue;
        }
        AgentParams params = agent->params();
        if (!sameParams(params, crowd_->params(agent->crowdId_))) crowd_->setParams(agent->crowdId_, params);
        // The walk physics did with the velocity the agent gave the body is not a push.
        Vec3 expected = crowd_->position(agent->crowdId_) + agent->bodyVelocity_ * physicsTime;
        if (groundDistance(object.position(), expected) > kFollowTolerance) followObject(*agent);
    }
    crowd_->update(dt);
    for (std::size_t k = 0; k < agents_.size(); ++k) {
        NavAgent* agent = resolve<NavAgent>(agents_[k]);
        if (agent && agent->crowdId_ >= 0) moveObject(*agent, dt);
    }
}

void NavSystem::followObject(NavAgent& agent) {
    crowd_->teleport(agent.crowdId_, agent.gameObject().position());
    agent.bodyVelocity_ = Vec3(0.f);
    if (agent.wantsToMove_) crowd_->setDestination(agent.crowdId_, agent.destination_);
}

void NavSystem::moveObject(NavAgent& agent, float dt) {
    int id = agent.crowdId_;
    if (agent.wantsToMove_ && !crowd_->hasPath(id)) agent.wantsToMove_ = false;  // arrived, or no way
    GameObject& object = agent.gameObject();
    physics::Rigidbody* rb = movingBody(object);
    Vec3 bodyVelocity = rb ? rb->velocity() : Vec3(0.f);
    if (rb && glm::length(ground(bodyVelocity) - agent.bodyVelocity_) > kPushedMargin) {
        // Pushed: physics wins this frame; the agent follows the object next frame.
        agent.bodyVelocity_ = Vec3(0.f);
        return;
    }
    Vec3 position = crowd_->position(id);
    Vec3 velocity = crowd_->velocity(id);
    // A body keeps its own height: gravity and the floor's colliders hold it there.
    if (object.getComponent<physics::Rigidbody>()) position.y = object.position().y;
    object.setPosition(position);
    if (rb) {
        agent.bodyVelocity_ = ground(velocity);
        rb->setVelocity(Vec3(velocity.x, bodyVelocity.y, velocity.z));
    }
    if (agent.updateRotation && glm::length(ground(velocity)) > kTurnSpeed) {
        Vec3 forward = object.rotation() * Vec3(0.f, 0.f, 1.f);
        float yaw = std::atan2(forward.x, forward.z);
        float turn = std::remainder(std::atan2(velocity.x, velocity.z) - yaw, 2.f * glm::pi<float>());
        float most = glm::radians(agent.angularSpeed) * dt;
        yaw += std::clamp(turn, -most, most);
        object.setRotation(glm::angleAxis(yaw, Vec3(0.f, 1.f, 0.f)));
    }
}

void NavSystem::objectTeleported(GameObject& object) {
    if (!crowd_) return;
    for (Handle h : agents_) {
        NavAgent* agent = resolve<NavAgent>(h);
        if (agent && agent->crowdId_ >= 0 && &agent->gameObject() == &object) followObject(*agent);
    }
}

}  // namespace engine::nav
