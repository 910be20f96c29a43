// What the game tells the renderer about one frame: plain values only, so the renderer never sees a
// scene object and the headless build can drop the whole description on the floor.
#pragma once

#include <array>
#include <span>

#include "core/Math.h"

namespace engine::render {

// Unit-sized meshes built in code: box 1x1x1, sphere diameter 1, capsule diameter 1 height 2 (Y up),
// cylinder diameter 1 height 2, plane 10x10 in XZ facing +Y. All are centred on the origin.
enum class Primitive { Box, Capsule, Sphere, Cylinder, Plane };
inline constexpr int kPrimitiveCount = 5;

// A procedural surface pattern in the mesh's second colour, laid out in world units on the plane the
// surface faces most (floors in x-z, walls upright): floorboards, tiles or bricks.
enum class Pattern { None, Checker, Tiles, Planks, Bricks, Stripes, Noise };

struct MeshDraw {
    Primitive primitive = Primitive::Box;
    Mat4 model{1.f};
    // Alpha below 1 draws blended after the opaque pass; such meshes do not cast shadows.
    Vec4 color{1.f};
    bool castsShadow = true;
    Pattern pattern = Pattern::None;
    Vec3 patternColor{0.f};
    float patternScale = 1.f;  // world units of one tile, board, brick or stripe
};

struct SkinnedMesh;
// The most bones a skinned draw carries (the rig may use fewer; only its own are uploaded).
inline constexpr std::size_t kSkinBones = 16;

// A skinned mesh in a pose: bones[i] carries a bind-pose vertex of bone i to model space, `model`
// carries model space to the world. The renderer picks the mesh's level of detail from its size on
// screen (height: world units from its feet to the top of its head).
struct SkinnedDraw {
    const SkinnedMesh* mesh = nullptr;
    Mat4 model{1.f};
    std::array<Mat4, kSkinBones> bones{};
    std::uint32_t boneCount = 0;  // how many of `bones` the rig uses
    float height = 1.9f;
    float flash = 0.f;  // colours lifted towards white
    float alpha = 1.f;  // below 1: blended over the scene, casting no shadow
};

// A camera-facing soft round sprite; size is its diameter in world units.
struct ParticleDraw {
    Vec3 position{0.f};
    float size = 0.1f;
    Vec4 color{1.f};
};

// Looks along its local +Z with local +Y up; local +X is the right side of the screen.
struct CameraView {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    float fovY = 60.f;  // degrees
    float nearZ = 0.1f, farZ = 200.f;
};

struct Light {
    Vec3 direction{-0.4f, -1.f, 0.3f};  // the way the light travels
    Vec3 color{1.f};
    Vec3 ambient{0.35f};
    Vec4 clearColor{0.45f, 0.6f, 0.8f, 1.f};
    // Distance fog blends towards the clear colour between these distances from the camera.
    float fogStart = 40.f, fogEnd = 180.f;
};

struct FrameData {
    CameraView camera;
    Light light;
    std::span<const MeshDraw> meshes;
    std::span<const ParticleDraw> particles;
    std::span<const SkinnedDraw> skinned;
};

}  // namespace engine::render
