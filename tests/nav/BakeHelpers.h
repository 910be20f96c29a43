// Shared by the nav tests: scratch files and arenas baked on the spot.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "ArenaLayout.h"
#include "NavBaker.h"
#include "nav/NavMesh.h"

namespace navtest {

inline std::string scratchPath(const std::string& name) {
    return ::testing::TempDir() + "nav_" + std::to_string(::getpid()) + "_" + name;
}

inline std::string writeScratch(const std::string& name, const std::string& bytes) {
    const std::string path = scratchPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Bakes layout JSON through the tool's library and loads the result as the game would.
inline std::unique_ptr<engine::nav::NavMesh> bakeAndLoad(const std::string& json, const std::string& name) {
    std::string error;
    const std::string navPath = scratchPath(name + ".nav");
    EXPECT_TRUE(navbake::NavBaker::bakeFile(writeScratch(name + ".json", json), navPath, error)) << error;
    auto mesh = engine::nav::NavMesh::load(navPath, error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

}  // namespace navtest
