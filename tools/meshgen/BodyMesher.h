// Turns a body's distance field into skinned triangle meshes: a surface net over a regular grid (one
// vertex per cell the surface crosses, pulled onto the surface), a flat colour per quad so colour
// borders stay sharp, the face features as small closed ellipsoids, and each vertex's weights from its
// distance to the bones near the part it lies on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "BodyShape.h"
#include "render/SkinnedMeshFile.h"

namespace meshgen {

struct MeshLod {
    std::vector<engine::render::SkinnedVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::size_t triangleCount() const { return indices.size() / 3; }
};

struct LodSettings {
    float cellSize = 0.03f;    // grid spacing in model units
    int featureSegments = 10;  // around each face feature; 0 leaves the features out
    // Above 0, the head and each arm and leg are meshed on their own, each limb on a grid of this
    // spacing and the head on `headCellSize`, and the trunk on `cellSize`. A coarse grid bridges the
    // narrow gap between a hanging arm and the chest, or between the thighs; the bridge's vertices
    // then belong to the wrong bone, and the limb folds into the body when it moves. Separate
    // surfaces cannot bridge. The head, small on screen but what a player looks at, keeps its hair
    // and face on a finer grid.
    float limbCellSize = 0.f;
    // How much thicker the limbs and the hair are made on these grids, so that a slim forearm or a
    // ponytail, narrower than two cells, still has a surface.
    float limbInflate = 0.f;
    float headCellSize = 0.f;
};

// The levels every fighter gets, finest first: the close-up one for the menu and the player's own
// fighter, a coarser one for a fighter small on screen.
inline constexpr std::array<LodSettings, 2> kMeshLevels{
    {{0.052f, 10, 0.f, 0.f, 0.f}, {0.1f, 6, 0.085f, 0.012f, 0.065f}}};

MeshLod meshBody(const BodyShape& body, const LodSettings& settings);

// The mesh's height above the floor (its highest vertex).
float meshHeight(const MeshLod& lod);

}  // namespace meshgen
