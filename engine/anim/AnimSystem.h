// Advances every Animator component once a frame (scaled time, after scheduled methods) and
// delivers the clip events each one passed as named messages to its object; then it moves every
// bone attachment onto the new poses, so the next fixed steps see trigger volumes on the bones.
// Controller assets are loaded on first use and shared by every animator that names them; the rig
// they name bones of (anim/skeleton.json in the content folder) is read before the first of them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimController.h"
#include "core/Handle.h"
#include "core/System.h"

namespace engine {
class World;
}

namespace engine::anim {

class AnimatorComponent;
class BoneAttachment;

class AnimSystem : public System {
  public:
    // More events than this from one animator in one frame are dropped (and logged).
    static constexpr int kMaxEventsPerUpdate = 32;

    // Add it to the world with world.addSystem() before any scene loads: animators join its list
    // when they load.
    explicit AnimSystem(World& world);

    // The folder holding anim/<name>.json (the game's content folder).
    void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
    const std::string& contentDir() const { return contentDir_; }

    // The controller asset `name`, loaded on first request. Null when it cannot be loaded: the
    // reason is logged on the first request only.
    std::shared_ptr<const AnimController> controller(std::string_view name);

    void animate(float dt) override;

    // Animators being advanced, in the order they loaded (destroyed ones drop out).
    std::size_t animatorCount() const { return animators_.size(); }

  private:
    friend class AnimatorComponent;
    friend class BoneAttachment;
    void track(AnimatorComponent& animator);
    void track(BoneAttachment& attachment);
    void step(AnimatorComponent& animator, float dt);

    World& world_;
    std::vector<Handle> animators_;
    std::vector<Handle> attachments_;
    std::string contentDir_ = "content";
    std::map<std::string, std::shared_ptr<const AnimController>, std::less<>> cache_;
};

}  // namespace engine::anim
