// Flies the intro camera through a few keyframes (scaled time), then switches on the object that
// ends the cutscene. Between keys the position eases in and out and the view turns smoothly.
#pragma once

#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "reflect/Registry.h"

namespace game {

class CutsceneCamera : public engine::Component {
  public:
    std::vector<float> times;             // seconds from the start, ascending
    std::vector<engine::Vec3> positions;  // world positions, one per time
    std::vector<engine::Vec3> rotations;  // Euler degrees, one per time
    engine::Ref<engine::GameObject> activateAtEnd;

    void onLoaded() override;
    void update() override;

    float elapsed() const { return elapsed_; }
    bool finished() const { return finished_; }

    static void reflect(engine::TypeBuilder<CutsceneCamera>& t);

  private:
    std::size_t keyCount() const;
    void pose(float time);

    float elapsed_ = 0.f;
    bool finished_ = false;
};

}  // namespace game
