/*
 * Loads a baked mesh file into Detour and answers nearest-point queries on it. Loading checks the
 * header, version, size and checksum in that order, and hands the data to Detour only when all of
 * them hold. A failure returns null with a reason that starts with the path. The resulting mesh
 * and query live in Impl, which NavCrowd also reads.
 */
#include "NavMesh.h"

#include <DetourAlloc.h>
#include <DetourStatus.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "NavFileHeader.h"
#include "NavMeshImpl.h"
#include "core/LibraryTrace.h"

namespace engine::nav {
namespace {
// Search nodes for point queries; the meshes we bake are one small tile, so this is plenty.
constexpr int kQueryNodes = 2048;
// Raised before use, so a traceId of 0 is left for meshes loaded while nothing was tracing.
std::uint32_t traceMeshes = 0;
}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read file";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    NavFileHeader header;
    if (!NavFileHeader::decode(bytes.data(), bytes.size(), header)) {
        error = path + ": not a baked navmesh (bad header)";
        return nullptr;
    }
    if (header.version != NavFileHeader::kVersion) {
        error = path + ": navmesh format version " + std::to_string(header.version) + ", expected " +
                std::to_string(NavFileHeader::kVersion) + " (bake it again)";
        return nullptr;
    }
    // Cannot wrap below zero, because decode refuses anything shorter than the 16-byte header.
    const std::size_t available = bytes.size() - NavFileHeader::kSize;
    if (header.dataSize == 0 || header.dataSize != available) {
        error = path + ": navmesh data is " + std::to_string(available) + " bytes, header says " +
                std::to_string(header.dataSize);
        return nullptr;
    }
    const unsigned char* tile = bytes.data() + NavFileHeader::kSize;
    if (NavFileHeader::checksumOf(tile, available) != header.checksum) {
        error = path + ": navmesh data is damaged (checksum mismatch)";
        return nullptr;
    }

    // Owns the mesh and the query from here on, so the early returns below free them without
    // further code.
    auto impl = std::make_unique<Impl>();
    impl->mesh = dtAllocNavMesh();
    impl->query = dtAllocNavMeshQuery();
    // Detour takes ownership of the tile data and frees it with dtFree, so it must come from dtAlloc.
    auto* data = static_cast<unsigned char*>(dtAlloc(header.dataSize, DT_ALLOC_PERM));
    if (!impl->mesh || !impl->query || !data) {
        // The tile buffer is not part of Impl yet and has to be freed by hand; dtFree accepts
        // null.
        dtFree(data);
        error = path + ": out of memory";
        return nullptr;
    }
    std::memcpy(data, tile, header.dataSize);
    const dtStatus status = impl->mesh->init(data, static_cast<int>(header.dataSize), DT_TILE_FREE_DATA);
    if (dtStatusFailed(status)) {
        // On failure Detour has not taken the data.
        dtFree(data);
        error = path + (status & (DT_WRONG_MAGIC | DT_WRONG_VERSION)
                            ? ": navmesh data is from another navigation library version (bake it again)"
                            : ": navmesh data is unusable");
        return nullptr;
    }
    // The mesh owns the tile data by now, so freeing it here would free it twice.
    if (dtStatusFailed(impl->query->init(impl->mesh, kQueryNodes))) {
        error = path + ": cannot create navmesh query";
        return nullptr;
    }
    if (trace::sink) [[unlikely]] {
        impl->traceId = ++traceMeshes;
        trace::Record* r = trace::record(trace::Op::NavMeshLoad);
        r->b = impl->traceId;
        // "nav/yard.nav" is recorded as "yard.nav". Without a slash, npos + 1 wraps to 0 and the
        // whole path is kept.
        const std::string file = path.substr(path.find_last_of('/') + 1);
        file.copy(r->text, sizeof r->text - 1);
    }
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

bool NavMesh::nearestPoint(Vec3 p, Vec3& out) const {
    const float center[3] = {p.x, p.y, p.z};
    float nearest[3];
    dtPolyRef ref = 0;
    const dtStatus status =
        impl_->query->findNearestPoly(center, kSnapHalfExtents, &impl_->filter, &ref, nearest);
    // Success with a ref of 0 means no polygon lay within the search box, and nearest was not
    // filled in.
    const bool found = !dtStatusFailed(status) && ref != 0;
    if (trace::sink) [[unlikely]] {
        trace::Record* r = trace::record(trace::Op::NavNearest);
        r->b = impl_->traceId;
        trace::put(r->v, p.x, p.y, p.z);
        r->a = found ? 1u : 0u;
        if (found) trace::put(r->v + 3, nearest[0], nearest[1], nearest[2]);
    }
    if (!found) return false;
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

}  // namespace engine::nav
