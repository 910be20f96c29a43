// A skeleton is data: named bones, each hanging from its parent, read from a rig file
// (content/anim/skeleton.json). Names are for files and tools; everything that runs per frame holds
// bone indices, resolved once when its asset or component loads.
//
// Model space: Y up, the body faces -Z, +X is its right; feet on y = 0 at rest. A bone's Euler
// angles (degrees, relative to its parent) apply roll (Z) first, then pitch (X), then yaw (Y). For a
// bone hanging down, +X swings its tip forward, +Z swings it towards the body's right, +Y turns it to
// the body's left. For a bone pointing up +X leans back.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace engine::anim {

// Poses and skin matrices are fixed-size so that blending and drawing never touch the heap; a rig
// may use at most this many bones.
inline constexpr std::size_t kMaxBones = 16;
inline constexpr int kNoBone = -1;

struct Bone {
    std::string name;
    int parent = kNoBone;               // kNoBone: attached to the model root
    Vec3 joint{0.0f};                   // joint position relative to the parent's joint, at rest
    Vec3 direction{0.0f, -1.0f, 0.0f};  // from the joint towards the tip, unit length once read
    float length = 0.0f;
    float thickness = 0.0f;  // across the bone, metres: how wide the body is drawn around it
    Vec3 bind{0.0f};         // the bone's rotation in the pose meshes are modelled in
};

class Skeleton {
  public:
    // Parents come before their children, so one pass from the front places every bone.
    std::vector<Bone> bones;
    std::string sourceName;

    std::size_t size() const { return bones.size(); }
    bool empty() const { return bones.empty(); }
    // The bone's index, or kNoBone; a scan, so call it when loading, never per frame.
    int find(std::string_view name) const;
    const Bone& operator[](std::size_t i) const { return bones[i]; }
};

// Reads a rig file: {"bones": [{"name", "parent", "joint", "direction", "length", "thickness", "bind"}]}.
// Never throws: a bad file gives false and an error naming the file, line and field.
bool parseSkeleton(std::string_view text, std::string_view sourceName, Skeleton& out, std::string& error);
bool loadSkeletonFile(const std::string& path, Skeleton& out, std::string& error);

// The rig every animator and skinned model of this run uses. Empty until useSkeleton() is called
// (the animation system does so from its content folder before it reads the first controller).
const Skeleton& skeleton();
void useSkeleton(Skeleton rig);

}  // namespace engine::anim
