// A character's generated mesh as loaded from its .skin file: levels of detail of skinned vertices in
// the skeleton's bind pose. The GL renderer uploads each level once; nothing here changes after load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "render/SkinnedMeshFile.h"

namespace engine::render {

struct SkinnedMeshLod {
    std::vector<SkinnedVertex> vertices;
    std::vector<std::uint16_t> indices;
};

struct SkinnedMesh {
    std::string name;
    std::size_t bones = 0;             // of the rig it was skinned to; drawn only while that rig is in use
    float height = 0.f;                // of the bind pose, from the floor up
    std::vector<SkinnedMeshLod> lods;  // finest first

    // Null, with the reason in error, when the file is missing, from another format version, or its
    // counts, indices or bone numbers do not add up.
    static std::unique_ptr<SkinnedMesh> parse(const std::vector<unsigned char>& bytes,
                                              const std::string& name, std::string& error);
};

// Every mesh the game has loaded, by name, kept for the whole run (a few hundred kilobytes each).
class SkinnedMeshLibrary {
  public:
    static SkinnedMeshLibrary& get();

    // Where generated <name>.skin files live.
    void setDirectory(std::string dir) { dir_ = std::move(dir); }
    // The mesh of that name, loaded on first use; null (logged once) when it cannot be loaded.
    const SkinnedMesh* find(const std::string& name);

  private:
    std::string dir_;
    std::unordered_map<std::string, std::unique_ptr<SkinnedMesh>> meshes_;
};

}  // namespace engine::render

namespace engine::render {

struct CameraView;

// The level of detail to draw: the finest while the figure stands at least `finePixels` tall on a
// screen `viewportHeight` pixels high, the next one below that, and so on (halving).
std::size_t chooseLod(const SkinnedMesh& mesh, Vec3 worldPosition, float worldHeight,
                      const CameraView& camera, float viewportHeight, float finePixels);

}  // namespace engine::render
