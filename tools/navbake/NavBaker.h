// Turns an arena layout into Detour navmesh data (one tile) and writes .nav files. Shared by the
// navbake tool and the tests, so both bake exactly the same way.
#pragma once

#include <string>
#include <vector>

#include "ArenaLayout.h"

namespace navbake {

struct BakeSettings {
    // Every fighter and enemy uses the same capsule, so one bake serves them all.
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;
    float maxSlopeDegrees = 45.f;
    float cellSize = 0.15f;
    float cellHeight = 0.05f;
};

class NavBaker {
  public:
    // Detour tile data (without the file header). Fails with a reason, e.g. when nothing is walkable.
    static bool bake(const ArenaLayout& layout, const BakeSettings& settings, std::vector<unsigned char>& out,
                     std::string& error);
    // Header + data, written to a temporary name first so a failed write never leaves a file that
    // looks up to date to the build.
    static bool writeNavFile(const std::string& path, const std::vector<unsigned char>& data,
                             std::string& error);
    // load + bake + write; errors read "FILE: reason".
    static bool bakeFile(const std::string& arenaPath, const std::string& navPath, std::string& error);
};

}  // namespace navbake
