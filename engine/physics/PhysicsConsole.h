// The console's look at the solid world, for tests of anything that must stay out of walls:
//   solids                      the scene's solids (active, enabled, non-trigger colliders of objects
//                               without a rigid body: floors, walls, pillars, crates), by path
//   solids unmasked MASK        those whose layer is not in MASK (a layer set, bit n = layer n), or `none`
//   ground TARGET               how high the target stands above the top of the solid under it, to
//                               a tenth (`0.0`: standing on it), or `none` when no solid is under it
//   clearance TARGET MARGIN [FRAMES]
//                               runs FRAMES frames (default none) and checks, now and after each, that
//                               the target's position lies at least MARGIN outside every solid; prints
//                               `clear`, or the worst case: the solid, how far inside its margin, when
// A box collider is measured as its box, a capsule as the upright cylinder around it (the pillar it
// stands for), a sphere as its ball.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"

namespace engine {
class Console;
class GameObject;
class World;
}  // namespace engine

namespace engine::physics {

class Collider;

// One solid as the commands above measure it (rays-only shells are not solids).
struct Solid {
    const GameObject* object;
    const Collider* collider;
};
std::vector<Solid> solidsOf(const World& world);
// How far `point` lies outside the solid (negative: inside), in world units.
float solidDistance(const Solid& solid, Vec3 point);
// The solid's world-aligned bounds.
void solidBounds(const Solid& solid, Vec3& low, Vec3& high);
std::string pathOf(const GameObject& object);

void registerPhysicsConsoleCommands(Console& console, World& world);

}  // namespace engine::physics
