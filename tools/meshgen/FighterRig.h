// The fighter's limbs as the body builder knows them. The rig itself is data (the content's
// anim/skeleton.json); the builder is written around these limbs, so the rig must list them first, in
// this order, and a mesh's joint indices are then the rig's own bone indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace meshgen {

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

inline constexpr std::size_t limbIndex(Limb l) {
    return static_cast<std::size_t>(l);
}

std::string_view limbName(Limb limb);

// Reads the rig file and makes it the one in use; false with a reason when it cannot be read or its
// bones are not these limbs in this order.
bool useFighterRig(const std::string& path, std::string& error);

}  // namespace meshgen
