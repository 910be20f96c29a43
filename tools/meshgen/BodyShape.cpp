/*
 * Answers distance, ownership, colour and normal queries on a body. Each part's shape is cut by
 * its planes and hole, then grown, and the parts are folded in list order into one blended
 * surface, from which the normal is also taken. Ownership and colour go back to the separate parts
 * instead, so a point inside a blend still resolves to a single part. The order of parts and
 * paints therefore affects the result.
 */
#include "BodyShape.h"

#include <algorithm>
#include <limits>

namespace meshgen {
namespace {

// Polynomial smooth minimum: within k of each other the two surfaces melt into one.
float smoothMin(float a, float b, float k) {
    if (k <= 0.f) return std::min(a, b);
    // With a == b and k = 0.02, h is 1 and the result sinks 0.005 below both; once they differ by
    // k or more, h is 0 and the plain minimum is left.
    const float h = std::max(k - std::abs(a - b), 0.f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}

}  // namespace

float Shape::distance(Vec3 p) const {
    switch (kind) {
        case ShapeKind::Ellipsoid: {
            const Vec3 q = toLocal * (p - centre);
            const float k0 = glm::length(q / radii);
            const float k1 = glm::length(q / (radii * radii));
            // Exact for a sphere, an estimate for unequal radii. At the centre both lengths are 0,
            // so the depth to the nearest side is returned instead of dividing by zero.
            return k1 > 1e-9f ? k0 * (k0 - 1.f) / k1 : -std::min(radii.x, std::min(radii.y, radii.z));
        }
        case ShapeKind::Capsule: {
            const Vec3 ab = b - a;
            // Coincident ends give t = 0, so the capsule becomes a sphere of radius ra around a.
            const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.f, 1.f);
            return glm::length(p - (a + ab * t)) - (ra + (rb - ra) * t);
        }
        case ShapeKind::Box: {
            // The box is shrunk by the rounding and grown back below, so radii stay the outer half
            // extents.
            const Vec3 q = glm::abs(toLocal * (p - centre)) - radii + Vec3(rounding);
            return glm::length(glm::max(q, Vec3(0.f))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.f) -
                   rounding;
        }
        case ShapeKind::Cylinder: {
            const Vec3 q = toLocal * (p - centre);
            const float minR = std::min(radii.x, radii.z);
            const float side = (glm::length(glm::vec2(q.x / radii.x, q.z / radii.z)) - 1.f) * minR;
            const float cap = std::abs(q.y) - radii.y;
            return std::min(std::max(side, cap), 0.f) +
                   glm::length(glm::max(glm::vec2(side, cap), glm::vec2(0.f)));
        }
    }
    return std::numeric_limits<float>::max();
}

float Part::distance(Vec3 p) const {
    float d = shape.distance(p);
    for (const Vec4& plane : keepPlanes) d = std::max(d, plane.w - glm::dot(Vec3(plane), p));
    if (hasHole) d = std::max(d, -hole.distance(p));
    return d - inflate;
}

float BodyShape::distance(Vec3 p) const {
    float d = std::numeric_limits<float>::max();
    // The first part meets the largest float, far outside any blend range, and is taken unchanged.
    for (const Part& part : parts) d = smoothMin(d, part.distance(p), part.blend);
    return d;
}

int BodyShape::ownerPart(Vec3 p) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Later parts win ties: clothing is listed after the body it covers.
        const float d = std::abs(parts[i].distance(p));
        if (d <= bestDistance + 1e-4f) {
            // Keeps the true minimum even when a later part wins within the tolerance, so a run of
            // near ties cannot drift away from the surface.
            bestDistance = std::min(d, bestDistance);
            best = static_cast<int>(i);
        }
    }
    return best;
}

int BodyShape::materialAt(Vec3 p) const {
    const int owner = ownerPart(p);
    if (owner < 0) return 0;
    const Part& part = parts[static_cast<std::size_t>(owner)];
    int material = part.material;
    for (const Paint& paint : paints)
        if ((paint.groups & part.group) && paint.region.distance(p) < 0.f) material = paint.material;
    return material;
}

Vec3 BodyShape::normalAt(Vec3 p) const {
    constexpr float e = 0.002f;
    const Vec3 g(distance(p + Vec3(e, 0, 0)) - distance(p - Vec3(e, 0, 0)),
                 distance(p + Vec3(0, e, 0)) - distance(p - Vec3(0, e, 0)),
                 distance(p + Vec3(0, 0, e)) - distance(p - Vec3(0, 0, e)));
    const float len = glm::length(g);
    return len > 1e-12f ? g / len : Vec3(0, 1, 0);
}

}  // namespace meshgen
