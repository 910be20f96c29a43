// meshgen RIG.json BODY.json OUT.skin: generates a fighter's skinned mesh, with its levels of
// detail, from its body description, skinned to the rig. Prints each level's triangle count.
// Exit codes: 0 written, 2 bad rig, bad description or unwritable output (the build stops with the
// reason).
#include <cstdio>
#include <string>
#include <vector>

#include "BodyDescription.h"
#include "BodyMesher.h"
#include "MeshFile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "meshgen: usage: meshgen RIG.json BODY.json OUT.skin\n");
        return 2;
    }
    std::string error;
    if (!meshgen::useFighterRig(argv[1], error)) {
        std::fprintf(stderr, "meshgen: %s\n", error.c_str());
        return 2;
    }
    meshgen::BodyShape body;
    if (!meshgen::loadBodyDescription(argv[2], body, error)) {
        std::fprintf(stderr, "meshgen: %s\n", error.c_str());
        return 2;
    }
    std::vector<meshgen::MeshLod> lods;
    for (const meshgen::LodSettings& level : meshgen::kMeshLevels)
        lods.push_back(meshgen::meshBody(body, level));
    if (!meshgen::writeMeshFile(argv[3], lods, error)) {
        std::fprintf(stderr, "meshgen: %s: %s\n", argv[2], error.c_str());
        return 2;
    }
    for (std::size_t i = 0; i < lods.size(); ++i)
        std::printf("%s: level %zu, %zu triangles\n", body.name.c_str(), i, lods[i].triangleCount());
    return 0;
}
