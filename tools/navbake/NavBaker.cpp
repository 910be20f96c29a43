/*
 * Bakes an arena layout into a single Detour navmesh tile and writes it behind a checksummed
 * header. The floor and walkable boxes go in as triangles and blocking boxes as solid columns;
 * Recast then reduces the voxels step by step to regions, contours, polygons and a height detail
 * mesh, which Detour packs into bytes. Each stage consumes the result of the one before, so their
 * order is fixed, and the first failure ends the bake with a reason.
 */
#include "NavBaker.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "nav/NavFileHeader.h"

namespace navbake {
namespace {

// The runtime's query filter lets through any polygon with a flag set; everything baked is ground.
constexpr unsigned short kWalkFlag = 1;

// Keeps the last error Recast reports, so a failed bake can say why.
class BakeContext : public rcContext {
  public:
    // True switches logging on; without it Recast would not call doLog and lastError would stay
    // empty.
    BakeContext() : rcContext(true) {}
    std::string lastError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
    }
};

// The free function is a template argument, so the deleter holds no state and each Recast object
// is released by its own matching function on every early return.
template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The 12 triangles of a box, appended to a triangle soup.
void appendBoxTriangles(const ArenaBox& box, std::vector<float>& verts, std::vector<int>& tris) {
    // Corner indices are relative to this box, so they are shifted past the vertices already in
    // the soup.
    const int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float sign = (i >> axis) & 1 ? 0.5f : -0.5f;
            verts.push_back(box.center[axis] + sign * box.size[axis]);
        }
    }
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z. Winding is counter-clockwise seen from outside, the
    // way Recast expects an upward face to be wound (y up).
    static const int kFaces[12][3] = {{2, 6, 7}, {2, 7, 3},   // top
                                      {0, 1, 5}, {0, 5, 4},   // bottom
                                      {0, 4, 6}, {0, 6, 2},   // -x
                                      {1, 3, 7}, {1, 7, 5},   // +x
                                      {0, 2, 3}, {0, 3, 1},   // -z
                                      {4, 5, 7}, {4, 7, 6}};  // +z
    for (const auto& face : kFaces) {
        for (int corner : face) tris.push_back(base + corner);
    }
}

// A blocking box fills its whole column with solid, unwalkable space. Rasterising its faces instead
// would leave the floor under it walkable whenever the box is taller than an agent. Spans merged with
// a zero threshold take the box's (unwalkable) area unless the box top is flush with a walkable top,
// where standing on it is fine anyway.
bool addSolidBox(rcContext& ctx, rcHeightfield& hf, const ArenaBox& box) {
    const float minX = box.center[0] - box.size[0] * 0.5f, maxX = box.center[0] + box.size[0] * 0.5f;
    const float minZ = box.center[2] - box.size[2] * 0.5f, maxZ = box.center[2] + box.size[2] * 0.5f;
    const float minY = box.center[1] - box.size[1] * 0.5f, maxY = box.center[1] + box.size[1] * 0.5f;
    // Absorbs float error when a box edge lies on a cell border. With cells of 0.1, a box from 1
    // to 2 above bmin covers cells 10 to 19; without the tolerance, an edge computed as 9.99999
    // would block cell 9 too.
    constexpr float kEdge = 1e-4f;
    const int x0 = std::max(0, static_cast<int>(std::floor((minX - hf.bmin[0]) / hf.cs + kEdge)));
    const int x1 =
        std::min(hf.width - 1, static_cast<int>(std::ceil((maxX - hf.bmin[0]) / hf.cs - kEdge)) - 1);
    const int z0 = std::max(0, static_cast<int>(std::floor((minZ - hf.bmin[2]) / hf.cs + kEdge)));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>(std::ceil((maxZ - hf.bmin[2]) / hf.cs - kEdge)) - 1);
    // Heights round outwards, down at the bottom and up at the top, so the span covers the whole
    // box, then are clamped to what a Recast span can hold.
    const int smin =
        std::clamp(static_cast<int>(std::floor((minY - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
    const int smax =
        std::clamp(static_cast<int>(std::ceil((maxY - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
    // Both ends can clamp to the same limit, which leaves no height to fill; that is not an error.
    if (smax <= smin) return true;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), RC_NULL_AREA, 0)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool NavBaker::bake(const ArenaLayout& layout, const BakeSettings& settings, std::vector<unsigned char>& out,
                    std::string& error) {
    // The buffer is filled only at the very end, so after a failed bake it is empty rather than
    // holding an older result.
    out.clear();
    BakeContext ctx;
    auto fail = [&](const char* stage) {
        error = std::string(stage) + (ctx.lastError.empty() ? "" : " (" + ctx.lastError + ")");
        return false;
    };

    std::vector<float> verts;
    std::vector<int> tris;
    appendBoxTriangles(layout.floor, verts, tris);
    for (const ArenaBox& box : layout.boxes) {
        // Blocking boxes are left out here and enter the heightfield later through addSolidBox.
        if (box.walkable) appendBoxTriangles(box, verts, tris);
    }
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nverts, bmin, bmax);
    // Blocking boxes are not in the soup, so the bounds are widened for them by hand; otherwise
    // addSolidBox would clip whatever reaches beyond the floor.
    for (const ArenaBox& box : layout.boxes) {
        for (int axis = 0; axis < 3; ++axis) {
            bmin[axis] = std::min(bmin[axis], box.center[axis] - box.size[axis] * 0.5f);
            bmax[axis] = std::max(bmax[axis], box.center[axis] + box.size[axis] * 0.5f);
        }
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Limits are rounded against the agent: height and radius up, climb down. With cells of 0.2, a
    // radius of 0.5 becomes 3 cells and a climb of 0.5 becomes 2, so the mesh does not promise
    // room or steps the agent lacks.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, so their world size follows the cell size: at 0.25 per cell, 64
    // cells are 4 square units and 400 are 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit for vertices per polygon; a larger value would make the tile creation
    // fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.f * cfg.cs;
    cfg.detailSampleMaxError = 1.f * cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Detour keeps vertex coordinates in 16 bits.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 4096 || cfg.height > 4096) {
        error = "arena is too large for one navmesh tile (" + std::to_string(cfg.width) + " x " +
                std::to_string(cfg.height) + " cells)";
        return false;
    }

    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("cannot create heightfield");
    }
    // Everything starts unwalkable and the marking below only raises triangles within the slope
    // limit, so box sides and undersides stay unwalkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf,
                              cfg.walkableClimb)) {
        return fail("cannot rasterise floor");
    }
    // Has to follow the triangles: a box blocks the floor under it by merging into spans that are
    // already there.
    for (const ArenaBox& box : layout.boxes) {
        if (!box.walkable && !addSolidBox(ctx, *hf, box)) return fail("cannot rasterise box");
    }
    // This filter can make spans walkable, while the next two only take walkability away, so it
    // has to run first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return fail("cannot build compact heightfield");
    }
    // The compact heightfield holds all that the later stages need, so the larger one is freed
    // early.
    hf.reset();
    // Pulls the walkable area back from walls and edges by the agent's radius, so paths can treat
    // the agent as a point. It has to happen before the regions are built from that area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("cannot erode walkable area");
    // The region builder below reads this distance field, so it cannot be skipped or moved.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("cannot build distance field");
    // The border size is 0 because the arena is one tile with no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("cannot build regions");

    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("cannot build contours");
    }
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        return fail("cannot build polygon mesh");
    }
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return fail("cannot build detail mesh");
    }
    // Recast does not treat an empty mesh as an error, so it is caught here, where a likely cause
    // can still be named.
    if (pmesh->npolys == 0) {
        error = "nothing is walkable (is the floor covered, or thinner than an agent's clearance?)";
        return false;
    }
    if (pmesh->nverts >= 0xffff) {
        error = "too many navmesh vertices for one tile";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // A polygon without a flag would be skipped by the query filter, so the walkable area has
        // to be turned into a flag before the tile is built.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // The parameters only point into pmesh and dmesh, so both have to stay alive until the tile
    // data has been created.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // In world units, unlike the same limits in cfg, which are counted in cells.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    // The baked surface sits up to one cell above the real one (Recast rounds heights up to whole
    // cells). Lowering it by half a cell (detail vertices are in world units, polygon vertices are
    // offsets from bmin) keeps agents within half a cell of the floor instead of hovering over it.
    const float kLift = cfg.ch * 0.5f;
    params.bmin[1] -= kLift;
    // Changes the array that params.detailVerts already points to. Polygons and detail have to
    // drop by the same amount, 0.1 for a cell height of 0.2, or the two surfaces would part.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= kLift;
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        error = "cannot create Detour tile data";
        return false;
    }
    out.assign(navData, navData + navDataSize);
    // Detour allocated this buffer, so it goes back through dtFree once its bytes are copied.
    dtFree(navData);
    return true;
}

bool NavBaker::writeNavFile(const std::string& path, const std::vector<unsigned char>& data,
                            std::string& error) {
    engine::nav::NavFileHeader header;
    header.dataSize = static_cast<std::uint32_t>(data.size());
    // Covers the tile data only, not the header that carries it.
    header.checksum = engine::nav::NavFileHeader::checksumOf(data.data(), data.size());
    const auto headerBytes = header.encode();
    const std::string tmpPath = path + ".tmp";
    {
        std::ofstream out(tmpPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(headerBytes.data()),
                  static_cast<std::streamsize>(headerBytes.size()));
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closing before the test flushes the stream, so a full disk shows up here. A failed open
        // is caught by the same test, as the stream is then already in a failed state.
        out.close();
        if (!out) {
            std::remove(tmpPath.c_str());
            error = path + ": cannot write file";
            return false;
        }
    }
    // The finished file replaces the target only now, so a failed write leaves an earlier navmesh
    // at that path as it was.
    if (std::rename(tmpPath.c_str(), path.c_str()) != 0) {
        std::remove(tmpPath.c_str());
        error = path + ": cannot write file";
        return false;
    }
    return true;
}

bool NavBaker::bakeFile(const std::string& arenaPath, const std::string& navPath, std::string& error) {
    ArenaLayout layout;
    if (!ArenaLayout::load(arenaPath, layout, error)) return false;
    std::vector<unsigned char> data;
    std::string reason;
    if (!bake(layout, BakeSettings{}, data, reason)) {
        // Bake reasons do not name the arena, so its path is added here; load errors already carry
        // it.
        error = arenaPath + ": " + reason;
        return false;
    }
    return writeNavFile(navPath, data, error);
}

}  // namespace navbake
