// Navigation for scene objects: the active surface's mesh, one crowd walking on it, and the
// agreement between agents and their objects each frame (objects follow agents; agents follow
// objects that something else moved; a body being pushed is left to physics).
//
// Create it before the World it is added to (or remove it first): agents call it while their
// objects are torn down.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"
#include "core/System.h"
#include "nav/NavCrowd.h"
#include "nav/NavMesh.h"

namespace engine::nav {

class NavAgent;
class NavMeshSurface;

class NavSystem : public System {
  public:
    explicit NavSystem(int maxAgents = 32);
    ~NavSystem() override;

    // Where baked <name>.nav files live.
    void setNavDir(std::string dir) { navDir_ = std::move(dir); }
    const std::string& navDir() const { return navDir_; }

    void fixedStep(float dt) override;
    void animate(float dt) override;
    void objectTeleported(GameObject& object) override;

    // The active surface's mesh and its crowd; null while no surface is active or its mesh failed.
    const NavMesh* activeMesh() const { return mesh_; }
    NavCrowd* crowd() { return crowd_.get(); }

    // The component lifecycle; called by NavMeshSurface and NavAgent.
    void surfaceEnabled(NavMeshSurface& surface);
    void surfaceDisabled(NavMeshSurface& surface);
    void agentEnabled(NavAgent& agent);
    void agentDisabled(NavAgent& agent);

  private:
    const NavMesh* meshNamed(const std::string& name);
    void useMesh(const NavMesh* mesh);
    void join(NavAgent& agent);
    void followObject(NavAgent& agent);
    void moveObject(NavAgent& agent, float dt);

    int maxAgents_;
    std::string navDir_;
    // Loaded once per name and kept: going back to a scene's mesh costs nothing. Null: failed.
    std::vector<std::pair<std::string, std::unique_ptr<NavMesh>>> meshes_;
    const NavMesh* mesh_ = nullptr;
    // After the meshes, so it goes first: a crowd must not outlive its mesh.
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<Handle> surfaces_;  // enabled, in enable order: the last is active
    std::vector<Handle> agents_;    // enabled
    // Scaled time physics stepped since the last frame's animate.
    float physicsTime_ = 0.f;
};

}  // namespace engine::nav
