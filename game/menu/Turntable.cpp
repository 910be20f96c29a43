#include "menu/Turntable.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"

namespace game {

void Turntable::onLoaded() {
    placed_ = gameObject().localRotation;
}

void Turntable::update() {
    // Scaled time: the turn stops with the clock, like every other motion.
    engine::GameObject& o = gameObject();
    const engine::Vec3 up(0.f, 1.f, 0.f);
    if (swingDegrees <= 0.f) {
        const float radians = glm::radians(degreesPerSecond * world().deltaTime());
        o.localRotation = glm::normalize(glm::angleAxis(radians, up) * o.localRotation);
        return;
    }
    // A sine sway whose fastest turn (through the middle) is degreesPerSecond.
    elapsed_ += world().deltaTime();
    const float angle = swingDegrees * std::sin(elapsed_ * degreesPerSecond / swingDegrees);
    o.localRotation = glm::normalize(glm::angleAxis(glm::radians(angle), up) * placed_);
}

void Turntable::reflect(engine::TypeBuilder<Turntable>& t) {
    t.field("degreesPerSecond", &Turntable::degreesPerSecond);
    t.field("swingDegrees", &Turntable::swingDegrees);
}

}  // namespace game
