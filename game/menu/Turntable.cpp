#include "menu/Turntable.h"

#include "core/GameObject.h"
#include "core/Math.h"
#include "core/World.h"

namespace game {

void Turntable::update() {
    // Scaled time: the spin stops with the clock, like every other motion.
    const float radians = glm::radians(degreesPerSecond * world().deltaTime());
    engine::GameObject& o = gameObject();
    o.localRotation = glm::normalize(glm::angleAxis(radians, engine::Vec3(0.f, 1.f, 0.f)) * o.localRotation);
}

void Turntable::reflect(engine::TypeBuilder<Turntable>& t) {
    t.field("degreesPerSecond", &Turntable::degreesPerSecond);
}

}  // namespace game
