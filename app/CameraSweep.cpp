/*
 * Adds a console command that looks for places where the follow camera comes too close to a solid.
 * It stands the player at up to eight spots around each solid that rises above the feet, in two
 * facings, steps the game and measures the camera's distance to every solid after each step. The
 * game is driven through console lines, so the player and camera stay where the last spot left
 * them. The solids are collected once at the start, so the measurements assume they keep still.
 */
#include "app/CameraSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "console/Console.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/ParseNumber.h"
#include "core/World.h"
#include "physics/PhysicsConsole.h"
#include "physics/Raycast.h"

namespace app {
namespace {

using engine::Vec3;
using engine::physics::Solid;

constexpr float kBodyRadius = 0.45f;  // a fighter's capsule and a little air

// The 0.05 allowance leaves out floors level with the feet. Only the top is compared, so a solid
// hanging overhead counts as well.
bool standsAbove(const Solid& s, float feet) {
    Vec3 low, high;
    engine::physics::solidBounds(s, low, high);
    return high.y > feet + 0.05f;
}

// The nearest spot to `p` whose footprint of kBodyRadius is clear of every standing solid.
Vec3 placeClear(Vec3 p, const std::vector<Solid>& solids) {
    // Leaving one solid can push the spot into another, so passes repeat until nothing moves.
    // After 12 the spot may still overlap something, which is why the caller checks it again.
    for (int pass = 0; pass < 12; ++pass) {
        bool moved = false;
        for (const Solid& s : solids) {
            if (!standsAbove(s, p.y)) continue;
            Vec3 low, high;
            engine::physics::solidBounds(s, low, high);
            // Growing the box by the body's radius lets a single point stand for the whole
            // footprint.
            low -= Vec3(kBodyRadius);
            high += Vec3(kBodyRadius);
            if (p.x <= low.x || p.x >= high.x || p.z <= low.z || p.z >= high.z) continue;
            // The shortest way out wins. In a grown box with x from 0 to 4 and z from 0 to 10, the
            // point (1, 5) has 1, 3, 5 and 5 to go, so it leaves through low x and lands at -0.01.
            const float moves[4] = {p.x - low.x, high.x - p.x, p.z - low.z, high.z - p.z};
            const int k = static_cast<int>(std::min_element(moves, moves + 4) - moves);
            if (k == 0) p.x = low.x - 0.01f;
            if (k == 1) p.x = high.x + 0.01f;
            if (k == 2) p.z = low.z - 0.01f;
            if (k == 3) p.z = high.z + 0.01f;
            moved = true;
        }
        if (!moved) break;
    }
    return p;
}

std::string run(engine::Console& console, const std::string& line) {
    std::string out;
    console.execute(line, out);
    return out;
}

std::string vec(Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

// The command keeps references to the console and the world, so both must outlive it.
void registerCameraSweepCommand(engine::Console& console, engine::World& world) {
    console.addCommand("camsweep", [&console, &world](const engine::Console::Words& w) -> std::string {
        float margin = 0.f;
        int frames = 0;
        if (w.size() != 5 || !engine::parseNumber(w[3], margin) || !engine::parseNumber(w[4], frames) ||
            frames < 1)
            return "error: usage: camsweep PLAYER CAMERA MARGIN FRAMES";
        std::string error;
        engine::GameObject* player = console.findTarget(w[1], error);
        // The camera is looked up here only to fail early on a wrong name; the loop finds it again
        // after every step.
        if (!player || !console.findTarget(w[2], error)) return "error: " + error;
        // Every spot is tried at this one height, the player's when the command starts.
        const float feet = player->position().y;
        const std::vector<Solid> solids = engine::physics::solidsOf(world);
        // Starts at the margin and only shrinks, so the report stays empty unless something comes
        // closer. With a margin of 0.2, a distance of 0.3 is ignored, 0.15 is recorded, and a
        // later 0.18 is ignored.
        float worst = margin;
        std::string worstText;
        int spots = 0;
        for (const Solid& s : solids) {
            if (!standsAbove(s, feet)) continue;
            Vec3 low, high;
            engine::physics::solidBounds(s, low, high);
            const Vec3 mid = 0.5f * (low + high);
            for (int side = 0; side < 8; ++side) {
                // The middles of the four sides, then the four corners.
                const float dx[8] = {-1, 1, 0, 0, -1, 1, -1, 1}, dz[8] = {0, 0, -1, 1, -1, -1, 1, 1};
                // Exactly one body radius outside the bounds, which placeClear accepts as clear.
                // For a box with x from 2 to 4, the first side gives x = 1.55 at the middle of z.
                Vec3 spot(dx[side] < 0   ? low.x - kBodyRadius
                          : dx[side] > 0 ? high.x + kBodyRadius
                                         : mid.x,
                          feet,
                          dz[side] < 0   ? low.z - kBodyRadius
                          : dz[side] > 0 ? high.z + kBodyRadius
                                         : mid.z);
                const Vec3 at = placeClear(spot, solids);
                engine::physics::RaycastHit ground;
                // A spot pushed more than 2 units away no longer tests this solid.
                bool room = glm::distance(at, spot) <= 2.f;
                for (const Solid& other : solids)
                    if (standsAbove(other, feet) &&
                        engine::physics::solidDistance(other, at + Vec3(0, 0.5f, 0)) < kBodyRadius - 0.02f)
                        room = false;
                // The ray starts half a unit above the feet and is 1 long, so ground must lie no
                // more than half a unit below them.
                if (!room ||
                    !engine::physics::raycast(at + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 1.f, ~0u, ground))
                    continue;  // no room there, or outside the arena
                Vec3 out = at - mid;
                out.y = 0.f;
                // A spot right above or below the middle has no outward direction, and normalising
                // a zero vector would give NaN.
                if (glm::length(out) < 1e-3f) continue;
                out = glm::normalize(out);
                ++spots;
                for (int facing = 0; facing < 2; ++facing) {
                    // First facing straight away from the solid, then a quarter turn from that: an
                    // outward (1, 0, 0) gives (0, 0, -1).
                    const Vec3 look = facing == 0 ? out : Vec3(out.z, 0.f, -out.x);
                    const float yaw = glm::degrees(std::atan2(look.x, look.z));
                    // The goal yaw is never wrapped: turn the short way from where the camera is.
                    float current = 0.f;
                    const std::string now = run(console, "get " + w[2] + " PlayerCamera.xSmooth");
                    engine::parseNumber(now, current);
                    // The remainder lies between -180 and 180. From 350 to a yaw of 10 it is 20,
                    // so the goal is 370 and the camera does not swing back through 340 degrees.
                    const float goal = current + std::remainder(yaw - current, 360.f);
                    run(console, "move " + w[1] + " " + vec(at));
                    run(console, "set " + w[2] + " PlayerCamera.x " + std::to_string(goal));
                    // Measuring starts with the first step, so the camera's way over from the
                    // previous spot counts as well as where it settles.
                    for (int f = 0; f < frames; ++f) {
                        run(console, "step");
                        engine::GameObject* camera = console.findTarget(w[2], error);
                        if (!camera) return "error: " + error;
                        const Vec3 p = camera->position();
                        for (const Solid& other : solids) {
                            const float d = engine::physics::solidDistance(other, p);
                            if (d >= worst) continue;
                            worst = d;
                            worstText = "beside " + engine::physics::pathOf(*s.object) + " at " + vec(at) +
                                        (facing == 0 ? " backing in" : " strafing") + ", frame " +
                                        std::to_string(f) + ": " + engine::physics::pathOf(*other.object) +
                                        " at " + std::to_string(d) + " from the camera at " + vec(p);
                        }
                    }
                }
            }
        }
        engine::logf(engine::LogLevel::Info, "camsweep", "%d spots beside %zu solids", spots, solids.size());
        // With no spot tested the report would be empty too, so this must come before "clear" is
        // returned.
        if (spots == 0) return "error: no spot to stand on beside any solid";
        return worstText.empty() ? "clear" : worstText;
    });
}

}  // namespace app
