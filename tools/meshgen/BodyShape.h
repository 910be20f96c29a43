// A fighter's body as a signed distance field: solid parts, each bound to a limb and painted with one
// of the body's colours, blended into one surface, and paint regions that recolour the surface
// without changing it (a tank top, a mask). Coordinates are model space in the bind pose.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "FighterRig.h"
#include "anim/Pose.h"
#include "core/Math.h"

namespace meshgen {

using engine::Vec3;
using engine::Vec4;

enum class ShapeKind { Ellipsoid, Capsule, Box, Cylinder };

// Groups let paint regions pick which parts they colour (a tank top colours the torso, not the arms).
enum Group : std::uint32_t {
    Torso = 1,
    Head = 2,
    Arm = 4,
    Hand = 8,
    Leg = 16,
    Foot = 32,
    Hair = 64,
    Gear = 128,
    AnyGroup = 0xffffffffu
};

struct Shape {
    ShapeKind kind = ShapeKind::Ellipsoid;
    Vec3 centre{0.f};        // Ellipsoid, Box, Cylinder
    glm::mat3 toLocal{1.f};  // rotates (p - centre) into the shape's axes
    Vec3 radii{0.1f};        // Ellipsoid radii; Box half extents; Cylinder (x radius, half height, z radius)
    float rounding = 0.f;    // Box
    Vec3 a{0.f}, b{0.f};     // Capsule ends
    float ra = 0.1f, rb = 0.1f;

    float distance(Vec3 p) const;
};

struct Part {
    Shape shape;
    // Cut-offs: the part exists only where dot(p, n) >= offset for every plane, and outside `hole`.
    std::vector<Vec4> keepPlanes;
    bool hasHole = false;
    Shape hole;
    float blend = 0.02f;  // how far the part melts into what is already there
    float inflate = 0.f;  // grows the part outwards by this much (a coarse mesh's thin limbs)
    Limb limb = Limb::Spine;
    std::uint32_t group = Torso;
    int material = 0;

    float distance(Vec3 p) const;
};

struct Paint {
    Shape region;
    std::uint32_t groups = AnyGroup;
    int material = 0;
};

// Small separate pieces drawn on the surface (eyes, pupils, brows, mouth): ellipsoids, each all on
// one limb.
struct Feature {
    Vec3 centre{0.f};
    glm::mat3 axes{1.f};
    Vec3 radii{0.01f};
    int material = 0;
    Limb limb = Limb::Head;
};

struct BodyShape {
    std::string name;
    std::vector<Vec3> palette;  // material index -> colour
    std::vector<Part> parts;
    std::vector<Paint> paints;
    std::vector<Feature> features;
    // The radius of each limb's flesh around its bone, for the skin weights.
    std::array<float, kLimbCount> limbRadius{};

    float distance(Vec3 p) const;
    // The part whose surface is nearest p (the one p belongs to), or -1 for an empty body.
    int ownerPart(Vec3 p) const;
    int materialAt(Vec3 p) const;
    Vec3 normalAt(Vec3 p) const;
};

}  // namespace meshgen
