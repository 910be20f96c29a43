// The exact distance between a line segment and a box, for the trigger test of a box volume and a
// capsule (a segment and a radius) or a sphere (a segment of no length): an answer in a few dozen
// operations where the library's general convex test and its penetration depth take thousands.
// Plain maths, so the benchmark floor can run the very same test.
#pragma once

#include <algorithm>
#include <array>
#include <utility>

#include "core/Math.h"

namespace engine::physics {

// Squared distance from the segment a..b to the box of half extents `half` centred at the origin
// of the space a and b are given in (the box's own). The squared distance to a box is convex and
// piecewise quadratic along the segment, changing form only where a coordinate crosses a face's
// plane: the smallest value is the least of each piece's own minimum.
inline float segmentBoxDistanceSquared(Vec3 a, Vec3 b, Vec3 half) {
    const Vec3 d = b - a;
    std::array<float, 8> cuts{0.f, 1.f};
    std::size_t n = 2;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.f) continue;
        for (float face : {-half[axis], half[axis]}) {
            const float t = (face - a[axis]) / d[axis];
            if (t > 0.f && t < 1.f) cuts[n++] = t;
        }
    }
    // At most eight values: an insertion sort by hand (GCC 12 also warns falsely about the bounds
    // of std::sort's own insertion pass over so small an array).
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    float best = 3.4e38f;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // On this piece each coordinate is below, inside or above its slab throughout; where it is
        // outside, it adds (a + t d - face)^2, whose sum is least at t = -sum((a - face) d) / sum(d^2).
        const Vec3 mid = a + d * (0.5f * (t0 + t1));
        float num = 0.f, den = 0.f;
        Vec3 face(0.f), outside(0.f);
        for (int axis = 0; axis < 3; ++axis) {
            if (mid[axis] > half[axis] || mid[axis] < -half[axis]) {
                face[axis] = mid[axis] > 0.f ? half[axis] : -half[axis];
                outside[axis] = 1.f;
                num -= (a[axis] - face[axis]) * d[axis];
                den += d[axis] * d[axis];
            }
        }
        const float t = den > 0.f ? std::clamp(num / den, t0, t1) : t0;
        const Vec3 p = a + d * t;
        float sum = 0.f;
        for (int axis = 0; axis < 3; ++axis) {
            const float gap = outside[axis] * (p[axis] - face[axis]);
            sum += gap * gap;
        }
        best = std::min(best, sum);
    }
    return best;
}

}  // namespace engine::physics
