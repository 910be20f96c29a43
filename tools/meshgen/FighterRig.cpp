/*
 * Checks a loaded rig against the builder's limb list and installs it for the whole program. The
 * name table has to stay in the order of the Limb enum, since both the bone check and limbName
 * index it by limb.
 */
#include "FighterRig.h"

#include <array>
#include <utility>

#include "anim/Skeleton.h"

namespace meshgen {
namespace {

constexpr std::array<std::string_view, kLimbCount> kLimbNames = {
    "Hips",      "Spine",     "Head",      "UpperArmL", "LowerArmL", "UpperArmR",
    "LowerArmR", "UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR",
};

}  // namespace

std::string_view limbName(Limb limb) {
    const std::size_t i = limbIndex(limb);
    return i < kLimbCount ? kLimbNames[i] : std::string_view("?");
}

bool useFighterRig(const std::string& path, std::string& error) {
    engine::anim::Skeleton rig;
    if (!engine::anim::loadSkeletonFile(path, rig, error)) return false;
    if (rig.size() != kLimbCount) {
        error = path + ": the fighter rig has " + std::to_string(kLimbCount) + " bones, this one " +
                std::to_string(rig.size());
        return false;
    }
    for (std::size_t i = 0; i < kLimbCount; ++i)
        if (rig[i].name != kLimbNames[i]) {
            error = path + ": bone " + std::to_string(i) + " is '" + rig[i].name + "', the fighter's is '" +
                    std::string(kLimbNames[i]) + "'";
            return false;
        }
    // Reached only when count, names and order all match, so this function never installs a rig it
    // has rejected.
    engine::anim::useSkeleton(std::move(rig));
    return true;
}

}  // namespace meshgen
