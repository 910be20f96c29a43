/*
 * Builds the unit-sized primitive meshes as vertex and index lists. Sphere, capsule and the
 * cylinder's side are described as a profile of rings and spun around Y by addLathe, the
 * cylinder's caps come from addDisc, and the box and plane are laid out directly. The shape
 * helpers append to the mesh and count indices from its current vertex total, so several can build
 * one mesh.
 */
#include "render/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

// Segments around the Y axis and rings pole to pole on a sphere, per detail level.
struct Resolution {
    int segments, rings;
};
// Rings are halved per hemisphere, so each count must be even and at least 2. A sphere has 17 rows
// of 33 vertices at level 0 and 7 rows of 11 at level 2.
constexpr Resolution kResolutions[PrimitiveMesh::kDetailLevels] = {{32, 16}, {16, 8}, {10, 6}};

void addQuad(PrimitiveMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Two triangles sharing the diagonal a-c, so the corners must be given in order around the
    // quad.
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

std::uint32_t nextIndex(const PrimitiveMesh& mesh) {
    return static_cast<std::uint32_t>(mesh.vertices.size());
}

void addBox(PrimitiveMesh& mesh) {
    // Each face: its normal and two in-plane axes chosen so u x v = normal (counter-clockwise outside).
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        // Each face has four vertices of its own because normals differ where faces meet: 24
        // vertices and 36 indices in all.
        const std::uint32_t base = nextIndex(mesh);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // On the +X face, corner (-1, -1) gives (1, -1, 1) * 0.5 = (0.5, -0.5, 0.5).
        for (const auto& c : corners) mesh.vertices.push_back({(n + u * c[0] + v * c[1]) * 0.5f, n});
        addQuad(mesh, base, base + 1, base + 2, base + 3);
    }
}

// A surface of revolution around Y from a profile of (radius, y, normal radial part, normal y),
// listed bottom to top.
struct ProfilePoint {
    float radius, y, nr, ny;
};

void addLathe(PrimitiveMesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const std::uint32_t base = nextIndex(mesh);
    // One column more than segments: the last lies on the first and closes the seam.
    const std::uint32_t columns = segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(s) / segments;
            const float cx = std::cos(a), sz = std::sin(a);
            mesh.vertices.push_back(
                {{p.radius * cx, p.y, p.radius * sz}, glm::normalize(Vec3(p.nr * cx, p.ny, p.nr * sz))});
        }
    }
    // Written as r + 1 < size so that an empty profile does not wrap the unsigned count.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 32 segments, row 1 starts at base + 33 and the row above it at base + 66.
            const std::uint32_t lo = base + r * columns + s, hi = lo + columns;
            // Angle grows from +X towards +Z, so (lo+1) then (hi+1) keeps the outside counter-clockwise.
            addQuad(mesh, lo, hi, hi + 1, lo + 1);
        }
    }
}

void addDisc(PrimitiveMesh& mesh, float y, float radius, bool up, int segments) {
    const Vec3 n(0, up ? 1.f : -1.f, 0);
    const std::uint32_t centre = nextIndex(mesh);
    mesh.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(s) / segments;
        mesh.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        // Swapping a and b turns the triangle over, so it faces the way n points.
        if (up) {
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        }
    }
}

// Half-sphere rings from the equator to a pole, centred at centreY.
void addHemisphereProfile(std::vector<ProfilePoint>& profile, float radius, float centreY, bool top,
                          int ringCount) {
    const int rings = ringCount / 2;
    for (int r = 0; r <= rings; ++r) {
        // The bottom half runs from pole to equator, so that y rises in both halves as addLathe
        // needs. With 3 rings the top gives angles of 0, 30, 60 and 90 degrees.
        const float t = static_cast<float>(top ? r : rings - r) / rings;
        const float phi = t * std::numbers::pi_v<float> * 0.5f;
        const float ny = top ? std::sin(phi) : -std::sin(phi);
        const float nr = std::cos(phi);
        profile.push_back({radius * nr, centreY + radius * ny, nr, ny});
    }
}

}  // namespace

PrimitiveMesh PrimitiveMesh::build(Primitive primitive, int detail) {
    // An out-of-range detail is clamped: -1 becomes 0, the finest level, and too high a value the
    // coarsest.
    const Resolution res = kResolutions[detail < 0                ? 0
                                        : detail >= kDetailLevels ? kDetailLevels - 1
                                                                  : detail];
    PrimitiveMesh mesh;
    std::vector<ProfilePoint> profile;
    switch (primitive) {
        case Primitive::Box:
            addBox(mesh);
            break;
        case Primitive::Sphere:
            addHemisphereProfile(profile, 0.5f, 0.f, false, res.rings);
            profile.pop_back();  // the equator ring comes again from the top half
            addHemisphereProfile(profile, 0.5f, 0.f, true, res.rings);
            addLathe(mesh, profile, res.segments);
            break;
        case Primitive::Capsule:
            addHemisphereProfile(profile, 0.5f, -0.5f, false, res.rings);
            // Both equator rings are kept here, at y -0.5 and 0.5; the strip between them is the
            // straight side.
            addHemisphereProfile(profile, 0.5f, 0.5f, true, res.rings);
            addLathe(mesh, profile, res.segments);
            break;
        case Primitive::Cylinder:
            addLathe(mesh, {{0.5f, -1.f, 1.f, 0.f}, {0.5f, 1.f, 1.f, 0.f}}, res.segments);
            addDisc(mesh, 1.f, 0.5f, true, res.segments);
            addDisc(mesh, -1.f, 0.5f, false, res.segments);
            break;
        case Primitive::Plane: {
            // A grid rather than two triangles so per-vertex fog and lighting stay smooth on a big floor.
            constexpr int kCells = 10;
            const Vec3 up(0, 1, 0);
            for (int z = 0; z <= kCells; ++z) {
                for (int x = 0; x <= kCells; ++x) {
                    mesh.vertices.push_back({{x - kCells * 0.5f, 0.f, z - kCells * 0.5f}, up});
                }
            }
            for (std::uint32_t z = 0; z < kCells; ++z) {
                for (std::uint32_t x = 0; x < kCells; ++x) {
                    // Rows are 11 vertices long, so the cell at x = 2, z = 1 has a = 13 and b =
                    // 24.
                    const std::uint32_t a = z * (kCells + 1) + x, b = a + kCells + 1;
                    addQuad(mesh, a, b, b + 1, a + 1);
                }
            }
            break;
        }
    }
    return mesh;
}

}  // namespace engine::render
