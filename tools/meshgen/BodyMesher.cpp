/*
 * Turns a body's signed distance field into a skinned triangle mesh. The field is sampled on a
 * regular grid, cells where its sign changes get one surface point, and crossed grid edges join
 * those points into quads. Vertices take a palette colour and bone weights measured against the
 * bind pose, which is worked out once per mesh. The body is meshed whole or cut into pieces with
 * their own cell sizes, and small features are then added as ellipsoids. All steps append to the
 * same MeshLod, so indices count from the vertices already there.
 */
#include "BodyMesher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "anim/Rig.h"

namespace meshgen {
namespace {

using engine::render::SkinnedVertex;

// Marks a grid cell without a surface point. No index into the points can reach this value.
constexpr std::size_t kNoCell = std::numeric_limits<std::size_t>::max();

// The bones in the bind pose as segments.
struct Bones {
    std::array<Vec3, kLimbCount> from{}, to{};
    std::array<int, kLimbCount> parent{};
    // A bone starts at its own transform's origin and ends at its length along its rest direction,
    // both carried into model space.
    Bones() {
        const auto t = engine::anim::boneTransforms(engine::anim::bindPose());
        const auto& rig = engine::anim::skeleton();
        for (std::size_t i = 0; i < kLimbCount; ++i) {
            from[i] = Vec3(t[i] * Vec4(0, 0, 0, 1));
            to[i] = Vec3(t[i] * Vec4(rig[i].direction * rig[i].length, 1));
            parent[i] = rig[i].parent;
        }
    }
    // How far p lies outside the flesh around bone i: beside the bone the flesh's radius counts, past
    // its ends only the distance along it (a jaw is not part of the neck because it is near the spine).
    float reach(std::size_t i, Vec3 p, float radius) const {
        // The offset from the bone's start is split into a part along the axis and a part square
        // to it. The division needs a bone of non-zero length.
        const Vec3 ab = to[i] - from[i];
        const float len = glm::length(ab);
        const Vec3 axis = ab / len;
        const float along = glm::dot(p - from[i], axis);
        const float beside = glm::length((p - from[i]) - axis * along);
        // Zero between the bone's ends. With a length of 0.4 and a radius of 0.05, a point 0.5
        // along and 0.08 beside is 0.1 past and 0.03 out, which gives a reach of about 0.104.
        const float past = std::max({0.f, -along, along - len});
        return std::sqrt(std::pow(std::max(beside - radius, 0.f), 2.f) + past * past);
    }
};

// Weights fall with the fourth power of the distance to a limb's flesh and are stored as bytes.
// Leaving out limbs that are not joined to the owner keeps a hand resting near the thigh from
// being dragged along by the leg.
void setWeights(SkinnedVertex& v, const BodyShape& body, const Bones& bones, Vec3 p, Limb ownerLimb) {
    // Candidates: the owning part's limb, its parent and its children.
    std::array<float, kLimbCount> w{};
    const auto owner = limbIndex(ownerLimb);
    for (std::size_t i = 0; i < kLimbCount; ++i) {
        const bool near = i == owner || bones.parent[owner] == static_cast<int>(i) ||
                          bones.parent[i] == static_cast<int>(owner);
        if (!near) continue;
        // The floor sets how far a joint blends: a few centimetres either side of it.
        const float d = std::max(bones.reach(i, p, body.limbRadius[i]), 0.03f);
        // Distances of 0.03 and 0.06 weigh 16 to 1, stored as 240 and 15. The floor also keeps
        // this from dividing by zero inside the flesh.
        w[i] = 1.f / (d * d * d * d);
    }
    // Limbs that are not candidates keep weight zero and sort behind the candidates. The owner's
    // weight is above zero, so the total below is too.
    std::array<std::size_t, kLimbCount> order{};
    for (std::size_t i = 0; i < kLimbCount; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return w[a] > w[b]; });
    float total = 0.f;
    for (int k = 0; k < 4; ++k) total += w[order[static_cast<std::size_t>(k)]];
    int given = 0;
    for (int k = 0; k < 4; ++k) {
        const std::size_t i = order[static_cast<std::size_t>(k)];
        // The last slot takes what is left, so the four bytes add up to exactly 255. The clamp
        // stops rounding from overshooting: two equal weights both round to 128, and the second is
        // cut to 127.
        const int q = k == 3 ? 255 - given : static_cast<int>(std::lround(w[i] / total * 255.f));
        const int clamped = std::clamp(q, 0, 255 - given);
        v.joints[k] = static_cast<std::uint8_t>(i);
        v.weights[k] = static_cast<std::uint8_t>(clamped);
        given += clamped;
    }
}

// Writes all but the joints and weights, which setWeights adds. Colour channels are clamped before
// scaling, since a value outside 0 to 1 would wrap in a byte.
void fill(SkinnedVertex& v, Vec3 p, Vec3 n, Vec3 colour) {
    for (int k = 0; k < 3; ++k) {
        v.position[k] = p[k];
        v.normal[k] = n[k];
        v.color[k] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[k], 0.f, 1.f) * 255.f));
    }
    v.color[3] = 255;
}

// Field samples at the corners of cubic cells with edge h; negative values lie inside the body.
struct Grid {
    Vec3 origin;
    float h;
    int nx, ny, nz;
    std::vector<float> d;
    // x runs fastest, then y, then z. With nx = 10 and ny = 20, point (3, 2, 1) is at (1 * 20 + 2)
    // * 10 + 3 = 223.
    std::size_t at(int x, int y, int z) const {
        return (static_cast<std::size_t>(z) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(nx) +
               static_cast<std::size_t>(x);
    }
    Vec3 point(int x, int y, int z) const { return origin + Vec3(x, y, z) * h; }
};

// Meshes the zero surface of one field and appends it to out. Called once per piece, it shares no
// vertices between pieces.
void surfaceNet(const BodyShape& body, const Bones& bones, float h, MeshLod& out) {
    // The body in the bind pose fits this box; the floor is y = 0.
    const Vec3 lo(-0.85f, -0.06f, -0.42f), hi(0.85f, 2.2f, 0.42f);
    // The extra one is there because these count points, not cells. With h = 0.25 the width of 1.7
    // needs 7 cells and so 8 points.
    Grid g{lo,
           h,
           static_cast<int>(std::ceil((hi.x - lo.x) / h)) + 1,
           static_cast<int>(std::ceil((hi.y - lo.y) / h)) + 1,
           static_cast<int>(std::ceil((hi.z - lo.z) / h)) + 1,
           {}};
    // Halving h costs about eight times the memory and distance calls.
    g.d.resize(static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny) *
               static_cast<std::size_t>(g.nz));
    for (int z = 0; z < g.nz; ++z)
        for (int y = 0; y < g.ny; ++y)
            for (int x = 0; x < g.nx; ++x) g.d[g.at(x, y, z)] = body.distance(g.point(x, y, z));

    // One surface point per crossed cell: the mean of its edges' crossings, then pulled onto the
    // surface along the gradient.
    std::vector<std::size_t> cellPoint(g.d.size(), kNoCell);
    // cellPoint holds indices into this list. A cell goes by its lowest corner, so Grid::at serves
    // for cells as well as samples.
    std::vector<Vec3> points;
    static const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (int z = 0; z + 1 < g.nz; ++z)
        for (int y = 0; y + 1 < g.ny; ++y)
            for (int x = 0; x + 1 < g.nx; ++x) {
                float v[8];
                int inside = 0;
                for (int c = 0; c < 8; ++c) {
                    v[c] = g.d[g.at(x + corner[c][0], y + corner[c][1], z + corner[c][2])];
                    inside += v[c] < 0.f;
                }
                // A cell with all corners on one side is not crossed. Past this line at least one
                // edge changes sign, so count cannot stay zero.
                if (inside == 0 || inside == 8) continue;
                Vec3 sum(0.f);
                int count = 0;
                for (int a = 0; a < 8; ++a)
                    for (int b = a + 1; b < 8; ++b) {
                        const int diff = std::abs(corner[a][0] - corner[b][0]) +
                                         std::abs(corner[a][1] - corner[b][1]) +
                                         std::abs(corner[a][2] - corner[b][2]);
                        // Corners that differ in one coordinate are the ends of a cube edge; the
                        // other pairs are diagonals.
                        if (diff != 1 || (v[a] < 0.f) == (v[b] < 0.f)) continue;
                        // Where the field reaches zero if it runs straight between the corners:
                        // -0.01 and 0.03 give 0.25. The signs differ, so the divisor is never
                        // zero.
                        const float t = v[a] / (v[a] - v[b]);
                        const Vec3 pa(corner[a][0], corner[a][1], corner[a][2]),
                            pb(corner[b][0], corner[b][1], corner[b][2]);
                        sum += pa + (pb - pa) * t;
                        ++count;
                    }
                Vec3 p = g.point(x, y, z) + sum / static_cast<float>(count) * h;
                const Vec3 start = p;
                // A positive distance moves the point inwards and a negative one outwards.
                // Repeating the step reduces the error left where the field bends or is not an
                // exact distance.
                for (int i = 0; i < 3; ++i) p -= body.normalAt(p) * body.distance(p);
                // A pull of more than a cell would cross a gap into another limb; keep the mean then.
                if (glm::length(p - start) > h) p = start;
                cellPoint[g.at(x, y, z)] = points.size();
                points.push_back(p);
            }

    // Each grid edge the surface crosses joins the four cells around it into a quad. The quad's colour
    // comes from its middle; its corners are shared only with quads of the same colour.
    std::map<std::pair<std::size_t, int>, std::uint32_t> vertexOf;
    // Worked out once per point, because a point on a colour border becomes several vertices.
    std::vector<Vec3> normals(points.size());
    std::vector<Limb> owners(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        normals[i] = body.normalAt(points[i]);
        const int part = body.ownerPart(points[i]);
        // A point that no part claims follows the spine.
        owners[i] = part < 0 ? Limb::Spine : body.parts[static_cast<std::size_t>(part)].limb;
    }
    // Returns the vertex for a point in one material, making it on first use. Along a colour
    // border the copies have the same position, normal and weights, so the seam stays closed when
    // the body moves.
    auto vertex = [&](std::size_t point, int material) {
        const auto key = std::make_pair(point, material);
        if (auto it = vertexOf.find(key); it != vertexOf.end()) return it->second;
        SkinnedVertex v{};
        fill(v, points[point], normals[point], body.palette[static_cast<std::size_t>(material)]);
        setWeights(v, body, bones, points[point], owners[point]);
        const auto index = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.push_back(v);
        vertexOf.emplace(key, index);
        return index;
    };
    // Starts at 1 because the cells one step back are read too. The surface must therefore stay
    // clear of the box's sides, or it would be left open there.
    for (int z = 1; z + 1 < g.nz; ++z)
        for (int y = 1; y + 1 < g.ny; ++y)
            for (int x = 1; x + 1 < g.nx; ++x) {
                const bool in0 = g.d[g.at(x, y, z)] < 0.f;
                for (int axis = 0; axis < 3; ++axis) {
                    int e[3] = {x, y, z};
                    ++e[axis];
                    if (in0 == (g.d[g.at(e[0], e[1], e[2])] < 0.f)) continue;
                    // The four cells sharing the edge from (x,y,z) along `axis`.
                    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                    std::array<std::size_t, 4> cells{};
                    bool ok = true;
                    // Goes round the edge in a ring, so that q[0]-q[2] and q[1]-q[3] are the
                    // quad's diagonals. For an edge along x from (5,5,5) the cells are (5,5,5),
                    // (5,4,5), (5,4,4) and (5,5,4).
                    const int du[4] = {0, -1, -1, 0}, dw[4] = {0, 0, -1, -1};
                    for (int k = 0; k < 4; ++k) {
                        int c[3] = {x, y, z};
                        c[u] += du[k];
                        c[w] += dw[k];
                        cells[static_cast<std::size_t>(k)] = cellPoint[g.at(c[0], c[1], c[2])];
                        ok = ok && cells[static_cast<std::size_t>(k)] != kNoCell;
                    }
                    if (!ok) continue;
                    Vec3 mid(0.f);
                    for (std::size_t c : cells) mid += points[c];
                    const int material = body.materialAt(mid * 0.25f);
                    std::array<std::uint32_t, 4> q{};
                    for (int k = 0; k < 4; ++k)
                        q[static_cast<std::size_t>(k)] = vertex(cells[static_cast<std::size_t>(k)], material);
                    // Split along the shorter diagonal; wind each triangle counter-clockwise seen from
                    // outside (its normal along the field's gradient).
                    const auto pos = [&](std::uint32_t i) {
                        return Vec3(out.vertices[i].position[0], out.vertices[i].position[1],
                                    out.vertices[i].position[2]);
                    };
                    const bool diag02 =
                        glm::length(pos(q[0]) - pos(q[2])) <= glm::length(pos(q[1]) - pos(q[3]));
                    const std::array<std::array<std::uint32_t, 3>, 2> tris =
                        diag02 ? std::array<std::array<std::uint32_t, 3>, 2>{{{q[0], q[1], q[2]},
                                                                              {q[0], q[2], q[3]}}}
                               : std::array<std::array<std::uint32_t, 3>, 2>{
                                     {{q[0], q[1], q[3]}, {q[1], q[2], q[3]}}};
                    for (auto t : tris) {
                        const Vec3 a = pos(t[0]), b = pos(t[1]), c = pos(t[2]);
                        const Vec3 n = glm::cross(b - a, c - a);
                        // Points pulled onto the same spot leave a triangle without area, whose
                        // normal has no usable direction for the test below.
                        if (glm::dot(n, n) < 1e-14f) continue;
                        if (glm::dot(n, body.normalAt((a + b + c) / 3.f)) < 0.f) std::swap(t[1], t[2]);
                        // Indices are 16 bits wide and count over the whole MeshLod, so all pieces
                        // and features together must stay within 65536 vertices.
                        for (std::uint32_t i : t) out.indices.push_back(static_cast<std::uint16_t>(i));
                    }
                }
            }
}

// Adds an ellipsoid as rings from pole to pole, coloured and owned by the feature's own material
// and limb instead of asking the field. With 8 segments there are 4 rings of faces and 5 * 9 = 45
// vertices.
void addFeature(const Feature& f, const BodyShape& body, const Bones& bones, int segments, MeshLod& out) {
    const int rings = std::max(3, segments / 2);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // The transpose undoes the rotation as long as the axes are orthonormal.
    const glm::mat3 toModel = glm::transpose(f.axes);
    for (int r = 0; r <= rings; ++r) {
        const float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first one's positions, which is why a row is segments + 1
        // long.
        for (int s = 0; s <= segments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 unit(std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi));
            const Vec3 p = f.centre + toModel * (unit * f.radii);
            // An ellipsoid's normal divides by the radii where its position multiplies, so it
            // leans towards the shorter axes. No radius may be zero.
            const Vec3 n = glm::normalize(toModel * (unit / f.radii));
            SkinnedVertex v{};
            fill(v, p, n, body.palette[static_cast<std::size_t>(f.material)]);
            setWeights(v, body, bones, p, f.limb);
            out.vertices.push_back(v);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    // An ellipsoid is convex, so a face points outwards when its normal points away from the
    // centre; otherwise two corners are swapped.
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto pos = [&](std::uint32_t i) {
            return Vec3(out.vertices[i].position[0], out.vertices[i].position[1],
                        out.vertices[i].position[2]);
        };
        const Vec3 n = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
        if (glm::dot(n, (pos(a) + pos(b) + pos(c)) / 3.f - f.centre) < 0.f) std::swap(b, c);
        out.indices.insert(out.indices.end(), {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                                               static_cast<std::uint16_t>(c)});
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + row;
            // The first and last rings are poles: one triangle per segment there.
            if (r != 0) triangle(a, a + 1, b);
            // On the last ring b and b + 1 are both the pole, as a and a + 1 are on the first, so
            // the skipped triangle would have no area.
            if (r != rings - 1) triangle(a + 1, b + 1, b);
        }
}

// The body cut into the trunk (hips and spine), the head, and one piece per arm and per leg, each with
// only its own parts, in that order.
std::vector<BodyShape> pieces(const BodyShape& body, float limbInflate) {
    using L = Limb;
    // Groups with fewer than three limbs repeat one to fill the array. The search below still
    // takes a part once.
    const std::array<std::array<Limb, 3>, 6> groups{{{L::Hips, L::Spine, L::Hips},
                                                     {L::Head, L::Head, L::Head},
                                                     {L::UpperArmL, L::LowerArmL, L::UpperArmL},
                                                     {L::UpperArmR, L::LowerArmR, L::UpperArmR},
                                                     {L::UpperLegL, L::LowerLegL, L::UpperLegL},
                                                     {L::UpperLegR, L::LowerLegR, L::UpperLegR}}};
    std::vector<BodyShape> out;
    for (const auto& limbs : groups) {
        // Copying the whole body keeps the palette and limb radii that meshing needs. Features are
        // dropped here because meshBody adds them from the full body, once.
        BodyShape piece = body;
        piece.parts.clear();
        piece.features.clear();
        for (const Part& part : body.parts)
            if (std::find(limbs.begin(), limbs.end(), part.limb) != limbs.end()) {
                // out.size() is the index of the piece being built: 0 is the trunk, 1 the head,
                // and above that the arms and legs. The inflation changes the copied part, not the
                // caller's body.
                piece.parts.push_back(part);
                // The limbs, and the hair's thin tufts and tails.
                if (out.size() > 1 || part.group == Hair) piece.parts.back().inflate = limbInflate;
            }
        out.push_back(std::move(piece));  // even when empty: the order says which grid each takes
    }
    return out;
}

}  // namespace

// A limbCellSize above zero chooses separate pieces, which lets thin limbs have finer cells than
// the trunk. Otherwise one grid at cellSize covers the whole body.
MeshLod meshBody(const BodyShape& body, const LodSettings& settings) {
    const Bones bones;
    MeshLod out;
    if (settings.limbCellSize > 0.f) {
        const std::vector<BodyShape> cut = pieces(body, settings.limbInflate);
        for (std::size_t i = 0; i < cut.size(); ++i)
            surfaceNet(cut[i], bones,
                       i == 0   ? settings.cellSize
                       : i == 1 ? settings.headCellSize
                                : settings.limbCellSize,
                       out);
    } else {
        surfaceNet(body, bones, settings.cellSize, out);
    }
    // Zero segments leaves the features out of this level of detail.
    if (settings.featureSegments > 0)
        for (const Feature& f : body.features) addFeature(f, body, bones, settings.featureSegments, out);
    return out;
}

// The highest vertex above the floor at y = 0. An empty mesh gives 0.
float meshHeight(const MeshLod& lod) {
    float top = 0.f;
    for (const SkinnedVertex& v : lod.vertices) top = std::max(top, v.position[1]);
    return top;
}

}  // namespace meshgen
