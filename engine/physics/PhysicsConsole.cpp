/*
 * Answers console questions about the solid colliders of a world. Each command collects the solids
 * afresh with solidsOf, then measures them against a target's position: ground uses their world
 * bounds, clearance the signed distance to their shape. The clearance command also steps the world
 * through the console between measurements. Replies are plain text, and failures start with
 * "error: ".
 */
#include "physics/PhysicsConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "console/Console.h"
#include "core/GameObject.h"
#include "core/ParseNumber.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace engine::physics {
namespace {}  // namespace

// The result borrows raw pointers from the world, so it must not be kept across a step or a scene
// load. An object with several solid colliders appears once for each.
std::vector<Solid> solidsOf(const World& world) {
    std::vector<Solid> out;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->getComponent<Rigidbody>()) continue;
        for (const auto& c : o->components()) {
            const auto* collider = dynamic_cast<const Collider*>(c.get());
            if (collider && collider->enabled() && !collider->isTrigger && !collider->raysOnly)
                out.push_back({o.get(), collider});
        }
    }
    return out;
}

// Walks up to the root, putting each parent's name in front, so the result reads
// root/child/object.
std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Works in the object's rotated axes but in world units: the matrix columns are split into
// direction and length, the point is projected on the directions, and the lengths scale the
// collider's sizes.
float solidDistance(const Solid& s, Vec3 point) {
    const Mat4 m = s.object->localToWorld();
    Vec3 axes[3];
    float scale[3];
    for (int k = 0; k < 3; ++k) {
        const Vec3 column(m[k]);
        scale[k] = glm::length(column);
        // A zero scale would divide by zero; a zero axis makes the point's coordinate along it 0
        // instead.
        axes[k] = scale[k] > 0.f ? column / scale[k] : Vec3(0.f);
    }
    const Vec3 centre = Vec3(m * Vec4(s.collider->center, 1.f));
    const Vec3 d = point - centre;
    const Vec3 local(glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2]));
    if (const auto* box = dynamic_cast<const BoxCollider*>(s.collider)) {
        Vec3 excess;
        for (int k = 0; k < 3; ++k) excess[k] = std::abs(local[k]) - 0.5f * box->size[k] * scale[k];
        // The largest excess is negative only when the point is within all three pairs of faces,
        // and is then the distance to the nearest face. Outside, only positive excesses count: (1,
        // -1, -1) gives 1.
        const float inside = std::max({excess.x, excess.y, excess.z});
        return inside < 0.f ? inside : glm::length(glm::max(excess, Vec3(0.f)));
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(s.collider)) {
        const float radius = capsule->radius * std::max(scale[0], scale[2]);
        const float radial = std::sqrt(local.x * local.x + local.z * local.z) - radius;
        const float axial = std::abs(local.y) - 0.5f * capsule->height * scale[1];
        // Same rule as the box, with the side and the caps as the two limits. With radius 0.5 and
        // height 2, local (3.5, 5, 0) gives radial 3, axial 4 and distance 5.
        const float inside = std::max(radial, axial);
        return inside < 0.f ? inside : std::hypot(std::max(radial, 0.f), std::max(axial, 0.f));
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(s.collider))
        return glm::length(d) - sphere->radius * std::max({scale[0], scale[1], scale[2]});
    // An unknown collider type counts as far away, so clearance never reports it.
    return 1e9f;
}

void solidBounds(const Solid& s, Vec3& low, Vec3& high) {
    const Mat4 m = s.object->localToWorld();
    Vec3 half(0.5f);
    if (const auto* box = dynamic_cast<const BoxCollider*>(s.collider)) half = 0.5f * box->size;
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(s.collider))
        half = Vec3(capsule->radius, 0.5f * capsule->height, capsule->radius);
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(s.collider)) half = Vec3(sphere->radius);
    const Vec3 centre = Vec3(m * Vec4(s.collider->center, 1.f));
    Vec3 extent(0.f);
    // Adds up how far each scaled, rotated half axis reaches along the world axes. A box of size 2
    // turned 45 degrees about Y reaches 0.707 + 0.707 = 1.414 along X.
    for (int k = 0; k < 3; ++k) extent += glm::abs(Vec3(m[k])) * half[k];
    if (dynamic_cast<const CapsuleCollider*>(s.collider)) {
        // A capsule's radius follows the wider horizontal scale.
        const float r = half.x * std::max(glm::length(Vec3(m[0])), glm::length(Vec3(m[2])));
        extent.x = extent.z = r;
    }
    low = centre - extent;
    high = centre + extent;
}

namespace {

std::string solidsCommand(const World& world, const Console::Words& w) {
    const std::vector<Solid> all = solidsOf(world);
    std::string out;
    if (w.size() == 1) {
        for (const Solid& s : all) out += (out.empty() ? "" : " ") + pathOf(*s.object);
        return out.empty() ? "none" : out;
    }
    long long mask = 0;
    // The short-circuit order matters: the word count is checked before w[1] and w[2] are read.
    if (w.size() != 3 || w[1] != "unmasked" || !parseNumber(w[2], mask))
        return "error: usage: solids [unmasked MASK]";
    for (const Solid& s : all) {
        const int layer = s.object->layer();
        // The range test comes first because it keeps the shift valid, and it lists any solid
        // whose layer no mask bit can name. MASK 5 has bits 0 and 2 set, so a solid on layer 1 is
        // listed and one on layer 2 is not.
        if (layer < 0 || layer > 31 || !((static_cast<unsigned long long>(mask) >> layer) & 1u))
            out += (out.empty() ? "" : " ") + pathOf(*s.object);
    }
    return out.empty() ? "none" : out;
}

}  // namespace

// The commands capture the console and the world by reference, so both must outlive any call to
// them.
void registerPhysicsConsoleCommands(Console& console, World& world) {
    console.addCommand("solids", [&world](const Console::Words& w) { return solidsCommand(world, w); });
    console.addCommand("ground", [&console, &world](const Console::Words& w) -> std::string {
        if (w.size() != 2) return "error: usage: ground TARGET";
        std::string error;
        const GameObject* target = console.findTarget(w[1], error);
        if (!target) return "error: " + error;
        const Vec3 p = target->position();
        bool found = false;
        float height = 0.f;
        for (const Solid& s : solidsOf(world)) {
            Vec3 low, high;
            solidBounds(s, low, high);
            // Tops up to 0.25 above the target still count, so a target slightly sunk into its
            // floor finds it.
            if (p.x < low.x || p.x > high.x || p.z < low.z || p.z > high.z || high.y > p.y + 0.25f) continue;
            // The smallest gap belongs to the highest top: at height 1, tops at 0 and 0.9 leave
            // 0.1.
            if (!found || p.y - high.y < height) height = p.y - high.y;
            found = true;
        }
        if (!found) return "none";
        char text[32];
        // Without the cutoff, a tiny negative height such as -0.03 would print as "-0.0".
        std::snprintf(text, sizeof text, "%.1f", std::abs(height) < 0.05 ? 0.0 : static_cast<double>(height));
        return text;
    });
    console.addCommand("clearance", [&console, &world](const Console::Words& w) -> std::string {
        float margin = 0.f;
        int frames = 0;
        if (w.size() < 3 || w.size() > 4 || !parseNumber(w[2], margin) ||
            (w.size() == 4 && (!parseNumber(w[3], frames) || frames < 0)))
            return "error: usage: clearance TARGET MARGIN [FRAMES]";
        std::string error;
        if (!console.findTarget(w[1], error)) return "error: " + error;
        float worst = 1e9f;
        std::string worstText;
        // Frame 0 measures before any step, so FRAMES 3 makes four checks.
        for (int frame = 0; frame <= frames; ++frame) {
            if (frame > 0) {
                std::string stepped;
                console.execute("step", stepped);
            }
            // Found again every frame: a scene load may have replaced it.
            GameObject* target = console.findTarget(w[1], error);
            if (!target) return "error: " + error;
            const Vec3 p = target->position();
            for (const Solid& s : solidsOf(world)) {
                const float d = solidDistance(s, p);
                // Keeps only distances under the margin and below the worst so far; on a tie the
                // earlier one stays. With margin 0.5, distances 0.4, 0.2 and 0.3 leave 0.2.
                if (d >= margin || d >= worst) continue;
                worst = d;
                char text[256];
                std::snprintf(text, sizeof text, "%s at %.3f (frame %d, at %.2f %.2f %.2f)",
                              pathOf(*s.object).c_str(), static_cast<double>(d), frame,
                              static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
                // Stored as text at once, because the solid may be gone after the next step.
                worstText = text;
            }
        }
        return worstText.empty() ? "clear" : worstText;
    });
}

}  // namespace engine::physics
