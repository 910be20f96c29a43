/*
 * Plays a keyframed camera move by adding up frame time and posing its own object from three
 * parallel lists. Loading poses it at time zero; each update then advances the clock, poses, and
 * checks for the end. Once the last key's time is reached, the end object is switched on and later
 * updates do nothing.
 */
#include "flow/CutsceneCamera.h"

#include <algorithm>

#include "core/Log.h"
#include "core/World.h"

namespace game {

void CutsceneCamera::reflect(engine::TypeBuilder<CutsceneCamera>& t) {
    t.field("times", &CutsceneCamera::times);
    t.field("positions", &CutsceneCamera::positions);
    t.field("rotations", &CutsceneCamera::rotations);
    t.field("activateAtEnd", &CutsceneCamera::activateAtEnd);
    t.field("elapsed", &CutsceneCamera::elapsed_, engine::Access::Private);
    t.field("finished", &CutsceneCamera::finished_, engine::Access::Private);
}

// The shortest list decides, so an index below this count is valid in all three.
std::size_t CutsceneCamera::keyCount() const {
    return std::min({times.size(), positions.size(), rotations.size()});
}

void CutsceneCamera::onLoaded() {
    if (times.size() != positions.size() || times.size() != rotations.size())
        engine::logf(engine::LogLevel::Warning, "flow",
                     "cutscene camera on %s: %zu times, %zu positions, %zu rotations; using %zu keys",
                     gameObject().name().c_str(), times.size(), positions.size(), rotations.size(),
                     keyCount());
    // The first drawn frame already shows the opening shot.
    pose(0.f);
}

void CutsceneCamera::update() {
    if (finished_) return;
    elapsed_ += world().deltaTime();
    std::size_t n = keyCount();
    pose(elapsed_);
    if (n > 0 && elapsed_ < times[n - 1]) return;
    // Without keys there is nothing to show: the cutscene ends at once rather than never.
    finished_ = true;
    // The finished flag is already set and the last pose applied, so this happens once, with the
    // camera on its final key.
    if (engine::GameObject* end = activateAtEnd.get()) end->setActive(true);
}

void CutsceneCamera::pose(float time) {
    std::size_t n = keyCount();
    if (n == 0) return;
    // Finds the last key already reached; this relies on ascending times.
    std::size_t k = 0;
    while (k + 1 < n && times[k + 1] <= time) ++k;
    engine::GameObject& self = gameObject();
    // Before the first key or past the last there is no pair to blend, so one key is held.
    if (k + 1 >= n || time <= times[k]) {
        self.setPosition(positions[k]);
        self.setRotation(engine::eulerDegrees(rotations[k]));
        return;
    }
    float span = times[k + 1] - times[k];
    // With keys at 2 s and 4 s, time 2.5 gives 0.25, which the easing turns into about 0.16.
    float u = span > 0.f ? (time - times[k]) / span : 1.f;
    u = u * u * (3.f - 2.f * u);  // ease in and out, so the camera never jerks at a key
    self.setPosition(glm::mix(positions[k], positions[k + 1], u));
    self.setRotation(
        glm::slerp(engine::eulerDegrees(rotations[k]), engine::eulerDegrees(rotations[k + 1]), u));
}

}  // namespace game
