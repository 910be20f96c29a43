// Counts every heap allocation made through the global operator new in this executable, so a
// benchmark can show that a steady frame allocates nothing.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

}  // namespace bench
