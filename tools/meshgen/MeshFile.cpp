/*
 * Packs all levels of a mesh into one byte buffer, a header followed by each level's counts,
 * vertices and indices, and writes it in a single step. The rig must already be in use, because
 * its bone count goes into the header.
 */
#include "MeshFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "anim/Skeleton.h"

namespace meshgen {
namespace {

void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    // Lowest byte first whatever the host: 0x01020304 is stored as 04 03 02 01.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

template <class T>
void putRaw(std::vector<unsigned char>& out, const std::vector<T>& items) {
    // Copies the items as they lie in memory, so a change to the layout of the vertex struct
    // changes the file format too.
    const auto* bytes = reinterpret_cast<const unsigned char*>(items.data());
    out.insert(out.end(), bytes, bytes + items.size() * sizeof(T));
}

}  // namespace

bool writeMeshFile(const std::string& path, const std::vector<MeshLod>& lods, std::string& error) {
    using Header = engine::render::SkinnedMeshFileHeader;
    if (lods.empty() || lods.size() > Header::kMaxLods) {
        error = "a mesh needs 1 to " + std::to_string(Header::kMaxLods) + " levels of detail";
        return false;
    }
    std::vector<unsigned char> bytes(Header::kMagic.begin(), Header::kMagic.end());
    putU32(bytes, Header::kVersion);
    putU32(bytes, static_cast<std::uint32_t>(engine::anim::skeleton().size()));
    putU32(bytes, static_cast<std::uint32_t>(lods.size()));
    // The first level stands for the whole mesh, so the caller has to put the finest one first.
    const float height = meshHeight(lods.front());
    std::uint32_t heightBits = 0;
    std::memcpy(&heightBits, &height, sizeof height);
    putU32(bytes, heightBits);
    for (const MeshLod& lod : lods) {
        if (lod.vertices.size() > 65535) {
            error = "a level of detail has " + std::to_string(lod.vertices.size()) +
                    " vertices, more than 16-bit indices reach";
            return false;
        }
        putU32(bytes, static_cast<std::uint32_t>(lod.vertices.size()));
        putU32(bytes, static_cast<std::uint32_t>(lod.indices.size()));
        putRaw(bytes, lod.vertices);
        putRaw(bytes, lod.indices);
    }
    // Written aside and renamed, so a failed run never leaves half a file the build takes as done.
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + temp;
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the condition, so the file is closed on every path and buffered
    // data that fails to reach the disk is noticed before the rename.
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace meshgen
