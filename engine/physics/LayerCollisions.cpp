/*
 * Writes one whole row of the layer matrix, on enable from the list and on disable with every pair
 * colliding.
 */
#include "physics/LayerCollisions.h"

#include <algorithm>

#include "core/Log.h"
#include "core/World.h"
#include "physics/PhysicsSystem.h"

namespace engine::physics {
namespace {

constexpr int kLayers = 32;

bool inRange(int layer) {
    return layer >= 0 && layer < kLayers;
}

}  // namespace

void LayerCollisions::apply(bool on) {
    PhysicsSystem* system = world().system<PhysicsSystem>();
    if (system == nullptr) return;
    if (!inRange(layer)) {
        // Disabling runs the same checks but stays quiet, so a bad value is reported on enable
        // only.
        if (on)
            logf(LogLevel::Warning, "physics", "%s: LayerCollisions.layer %d is out of 0..31",
                 gameObject().path().c_str(), layer);
        return;
    }
    for (int other : collidesWith)
        if (on && !inRange(other))
            logf(LogLevel::Warning, "physics", "%s: LayerCollisions.collidesWith holds %d, out of 0..31",
                 gameObject().path().c_str(), other);
    // Walking the layers rather than the list means out-of-range entries never reach the matrix.
    // With layer 3 and the list [0, 3], pairs 3-0 and 3-3 collide and the other 30 do not.
    for (int other = 0; other < kLayers; ++other) {
        const bool listed = std::find(collidesWith.begin(), collidesWith.end(), other) != collidesWith.end();
        system->world().setLayerCollision(layer, other, !on || listed);
    }
}

void LayerCollisions::onEnable() {
    apply(true);
}

void LayerCollisions::onDisable() {
    apply(false);
}

void LayerCollisions::reflect(TypeBuilder<LayerCollisions>& t) {
    t.field("layer", &LayerCollisions::layer);
    t.field("collidesWith", &LayerCollisions::collidesWith);
}

}  // namespace engine::physics
