// The fighter rig's vocabulary: a fixed set of limbs and a pose that gives each one a rotation.
// A pose is plain fixed-size data so animators can blend and copy it every frame without touching
// the heap.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/Math.h"

namespace engine::anim {

enum class Limb : std::uint8_t {
    Hips,
    Spine,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
    Count
};

inline constexpr std::size_t kLimbCount = static_cast<std::size_t>(Limb::Count);

// The name used for the limb in controller files ("UpperArmR").
std::string_view limbName(Limb limb);
std::optional<Limb> limbFromName(std::string_view name);

// Rotations are Euler angles in degrees relative to the parent limb (see Rig.h for the axes).
// rootOffset moves the whole body in model space: crouching, lunging, lying on the floor.
struct Pose {
    std::array<Vec3, kLimbCount> rotations{};
    Vec3 rootOffset{0.0f};

    Vec3& operator[](Limb limb) { return rotations[static_cast<std::size_t>(limb)]; }
    const Vec3& operator[](Limb limb) const { return rotations[static_cast<std::size_t>(limb)]; }
};

// Straight interpolation of every angle and the root offset; t = 0 gives a, t = 1 gives b.
Pose blendPoses(const Pose& a, const Pose& b, float t);

}  // namespace engine::anim
