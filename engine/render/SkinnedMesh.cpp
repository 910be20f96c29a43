/*
 * Loads skinned meshes from disk and picks which level of detail to draw. The library turns a name
 * into a path, reads the whole file and hands its bytes to the parser, which returns a finished
 * mesh or a reason for refusing it. The library then owns the result under that name. Drawing code
 * asks for a level by the figure's height on screen, counting on the parser to have refused meshes
 * without levels.
 */
#include "render/SkinnedMesh.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "anim/Pose.h"
#include "core/Log.h"
#include "render/FrameData.h"

namespace engine::render {
namespace {

struct Reader {
    const std::vector<unsigned char>& bytes;
    std::size_t at = 0;
    bool take(void* out, std::size_t n) {
        // Compares with what is left rather than adding to at, so a huge n cannot wrap round; at
        // never passes the end, and a failed take consumes nothing.
        if (bytes.size() - at < n) return false;
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return true;
    }
    bool u32(std::uint32_t& v) {
        unsigned char b[4];
        if (!take(b, 4)) return false;
        // Put together by shifts, so the machine's own byte order does not matter: 2C 01 00 00
        // reads as 300.
        v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
        return true;
    }
};

}  // namespace

std::unique_ptr<SkinnedMesh> SkinnedMesh::parse(const std::vector<unsigned char>& bytes,
                                                const std::string& name, std::string& error) {
    using Header = SkinnedMeshFileHeader;
    Reader r{bytes};
    char magic[4];
    std::uint32_t version = 0, bones = 0, lodCount = 0, heightBits = 0;
    if (!r.take(magic, 4) || std::memcmp(magic, Header::kMagic.data(), 4) != 0 || !r.u32(version) ||
        !r.u32(bones) || !r.u32(lodCount) || !r.u32(heightBits)) {
        error = "not a skinned mesh (bad header)";
        return nullptr;
    }
    // Checked before the counts are judged, so an old file is reported as old and not as damaged.
    if (version != Header::kVersion) {
        error = "mesh format version " + std::to_string(version) + ", expected " +
                std::to_string(Header::kVersion) + " (generate it again)";
        return nullptr;
    }
    if (bones == 0 || bones > anim::kMaxBones || lodCount == 0 || lodCount > Header::kMaxLods) {
        error = "mesh with more bones than a rig may have, or with no level of detail";
        return nullptr;
    }
    auto mesh = std::make_unique<SkinnedMesh>();
    mesh->name = name;
    mesh->bones = bones;
    // The header holds the float's bits; copying them keeps the value, where a cast would convert
    // the integer.
    std::memcpy(&mesh->height, &heightBits, sizeof heightBits);
    for (std::uint32_t l = 0; l < lodCount; ++l) {
        std::uint32_t vertexCount = 0, indexCount = 0;
        // Indices are 16 bits wide and come in threes. Dividing the bytes left by the vertex size
        // refuses an excessive vertex count before the resize: 100 bytes left hold at most 2
        // vertices of 36.
        if (!r.u32(vertexCount) || !r.u32(indexCount) || vertexCount > 65535 || indexCount % 3 != 0 ||
            (bytes.size() - r.at) / sizeof(SkinnedVertex) < vertexCount) {
            error = "level of detail " + std::to_string(l) + " is truncated or damaged";
            return nullptr;
        }
        SkinnedMeshLod lod;
        lod.vertices.resize(vertexCount);
        lod.indices.resize(indexCount);
        if (!r.take(lod.vertices.data(), vertexCount * sizeof(SkinnedVertex)) ||
            !r.take(lod.indices.data(), indexCount * sizeof(std::uint16_t))) {
            error = "level of detail " + std::to_string(l) + " is truncated";
            return nullptr;
        }
        for (std::uint16_t i : lod.indices)
            if (i >= vertexCount) {
                error = "level of detail " + std::to_string(l) + " indexes past its vertices";
                return nullptr;
            }
        // All four joints are checked whatever their weights, so an unused slot must still name a
        // real bone.
        for (const SkinnedVertex& v : lod.vertices)
            for (std::uint8_t j : v.joints)
                if (j >= bones) {
                    error = "a vertex names a bone the skeleton does not have";
                    return nullptr;
                }
        mesh->lods.push_back(std::move(lod));
    }
    if (r.at != bytes.size()) {
        error = "trailing bytes after the last level of detail";
        return nullptr;
    }
    return mesh;
}

SkinnedMeshLibrary& SkinnedMeshLibrary::get() {
    static SkinnedMeshLibrary library;
    return library;
}

// The pointer stays good as the map grows, since the map holds owning pointers and not the meshes
// themselves. A name already looked up keeps its result even if the directory changes later.
const SkinnedMesh* SkinnedMeshLibrary::find(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    std::unique_ptr<SkinnedMesh> mesh;
    const std::string path = (dir_.empty() ? name : dir_ + "/" + name) + ".skin";
    // Refuses separators and dots, so a name such as ../x is never opened.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
        logf(LogLevel::Error, "render", "skinned mesh name '%s' is not a plain name", name.c_str());
    } else if (std::ifstream in{path, std::ios::binary}) {
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        std::string error;
        mesh = SkinnedMesh::parse(bytes, name, error);
        if (!mesh) logf(LogLevel::Error, "render", "skinned mesh %s: %s", path.c_str(), error.c_str());
    } else {
        logf(LogLevel::Error, "render", "skinned mesh %s: cannot read", path.c_str());
    }
    // A failed name is remembered too, so it is reported once rather than every time it is asked for.
    return meshes_.emplace(name, std::move(mesh)).first->second.get();
}

}  // namespace engine::render

namespace engine::render {

std::size_t chooseLod(const SkinnedMesh& mesh, Vec3 worldPosition, float worldHeight,
                      const CameraView& camera, float viewportHeight, float finePixels) {
    // The floor keeps the division below finite when the camera stands on the figure.
    const float distance = std::max(glm::length(worldPosition - camera.position), 0.01f);
    // The view is 2 * distance * tan(fovY / 2) units high at that distance. At 60 degrees and 10
    // units that is about 11.5, so a figure 1.9 tall on a 1080-pixel screen covers about 178
    // pixels.
    const float pixels =
        worldHeight / (2.f * distance * std::tan(glm::radians(camera.fovY) * 0.5f)) * viewportHeight;
    std::size_t lod = 0;
    // With finePixels at 300, 178 pixels fall below 300 but not below 150, which gives level 1.
    // The coarsest level serves every smaller size.
    for (float limit = finePixels; pixels < limit && lod + 1 < mesh.lods.size(); limit *= 0.5f) ++lod;
    return lod;
}

}  // namespace engine::render
