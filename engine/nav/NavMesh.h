// A baked navigation mesh (a .nav file from tools/navbake), ready for crowds and point queries.
#pragma once

#include <memory>
#include <string>

#include "core/Math.h"

namespace engine::nav {

class NavMesh {
  public:
    // nullptr and a reason ("PATH: what is wrong") when the file is missing, damaged, or was baked by
    // an older baker.
    static std::unique_ptr<NavMesh> load(const std::string& path, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The closest point on the mesh within a few metres of p; false (out untouched) when there is none.
    bool nearestPoint(Vec3 p, Vec3& out) const;

  private:
    friend class NavCrowd;
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
