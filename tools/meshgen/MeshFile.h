// Writes the levels of detail of one fighter as a .skin file (layout in render/SkinnedMeshFile.h).
#pragma once

#include <string>
#include <vector>

#include "BodyMesher.h"

namespace meshgen {

// False, with the reason in error, when a level has too many vertices for 16-bit indices or the file
// cannot be written.
bool writeMeshFile(const std::string& path, const std::vector<MeshLod>& lods, std::string& error);

}  // namespace meshgen
