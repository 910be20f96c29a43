/*
 * Switches the listed layer pairs off in the physics world once the component has loaded, and on
 * again when it is destroyed.
 */
#include "physics/LayerCollision.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "physics/PhysicsSystem.h"

namespace engine::physics {

void LayerCollision::apply(bool collide) {
    auto* system = world().system<PhysicsSystem>();
    if (!system) return;
    if (ignore.size() % 2 != 0)
        logf(LogLevel::Error, "physics",
             "%s: LayerCollision.ignore holds an odd number of layers; the last is unused",
             gameObject().path().c_str());
    // Stopping at k + 1 skips an unpaired last layer: three entries give one pair.
    for (std::size_t k = 0; k + 1 < ignore.size(); k += 2)
        system->world().setLayerCollision(ignore[k], ignore[k + 1], collide);
    // Stays false when no system was found, so onDestroy has nothing to restore.
    applied_ = !collide;
}

void LayerCollision::onLoaded() {
    apply(false);
}

void LayerCollision::onDestroy() {
    if (applied_) apply(true);
}

void LayerCollision::reflect(TypeBuilder<LayerCollision>& t) {
    t.field("ignore", &LayerCollision::ignore);
}

}  // namespace engine::physics
