// Private: the Detour objects behind a NavMesh, shared with NavCrowd. Never included by a public header.
#pragma once

#include <cstdint>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "NavMesh.h"

namespace engine::nav {

// How far from a requested point we look for the mesh. Generous sideways so a target inside a pillar
// or wall still finds the ground around it; enough height for a point given at chest level.
inline constexpr float kSnapHalfExtents[3] = {4.f, 3.f, 4.f};

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // Its number in a library trace (core/LibraryTrace.h).
    std::uint32_t traceId = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

}  // namespace engine::nav
