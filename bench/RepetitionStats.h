// The worst and the best of a benchmark's repetitions, beside Google Benchmark's own mean and
// median: scripts/bench.sh reads allocations from the worst and compares two benchmarks by their best.
#pragma once

#include <algorithm>
#include <vector>

namespace benchstats {

inline double largest(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

inline double smallest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

}  // namespace benchstats
